#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/World.h"
#include "tests/testkit/Harness.h"
#include "tests/userdata/SaveManagerFixture.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace {

// A run of the game on `dataDir`: loads the player, then saves again and again, each time with one more
// token, and reports each save that has returned through `reportFd`. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& dataDir, int reportFd) {
    engine::World world(engine::WorldOptions{.dataDir = dataDir});
    world.GetLog().AddSink([](const engine::LogLine& line) {
        if (line.channel == engine::eLogChannel::Error) ::_exit(3);
    });
    auto& manager = AddSystemSaveManager(world);
    auto user = manager.LoadUserData<userdata::User>();
    if (!user) ::_exit(2);
    manager.RegisterTargetUserData(user);
    manager.SetActiveInitializedApp();
    for (int64_t next = user->Token() + 1;; ++next) {
        user->SetToken(next);
        manager.FlushAllBuffer();
        if (::write(reportFd, &next, sizeof next) != sizeof next) ::_exit(4);
    }
}

// The token that a fresh run loads from `dataDir`, or -1 when none loads.
int64_t LoadedToken(const std::filesystem::path& dataDir) {
    engine::World world(engine::WorldOptions{.dataDir = dataDir});
    auto& manager = AddSystemSaveManager(world);
    auto user = manager.LoadUserData<userdata::User>();
    return user ? user->Token() : -1;
}

}  // namespace

TEST(SaveKill, ProcessKilledWhileSavingLeavesTheLastReportedSaveOrTheOneInFlight) {
    constexpr int Kills = 300;
    testkit::TempDir dir;
    {
        engine::World world(engine::WorldOptions{.dataDir = dir.Path()});
        auto& manager = AddSystemSaveManager(world);
        manager.RegisterTargetUserData(std::make_shared<userdata::User>()).SetActiveInitializedApp();
        manager.FlushAllBuffer();
    }
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int64_t onDisk = 0;
    int cutMidWrite = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveForever(dir.Path(), report[1]);
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        int64_t lastReported = onDisk;
        for (int64_t n = 0; ::read(report[0], &n, sizeof n) == sizeof n;) lastReported = n;
        ::close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving run ended by itself with status " << status << " at kill " << kill;

        if (std::filesystem::exists(dir.Path() / "user.tmp") || std::filesystem::exists(dir.Path() / "user.tmp.bak"))
            ++cutMidWrite;
        const int64_t loaded = LoadedToken(dir.Path());
        ASSERT_TRUE(loaded == lastReported || loaded == lastReported + 1)
            << "kill " << kill << ": loaded " << loaded << " after save " << lastReported << " was reported";
        onDisk = loaded;
    }
    // The kills did land inside writes, not only between them.
    EXPECT_GT(cutMidWrite, Kills / 20);
    EXPECT_GT(onDisk, Kills);
}
