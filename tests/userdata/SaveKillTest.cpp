#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "engine/World.h"
#include "tests/testkit/Files.h"
#include "tests/testkit/Harness.h"
#include "tests/userdata/SaveManagerFixture.h"
#include "tests/userdata/SavingLoop.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace {

// The token that a fresh run loads from `dataDir`, or -1 when none loads.
int64_t LoadedToken(const std::filesystem::path& dataDir) {
    engine::World world(engine::WorldOptions{.dataDir = dataDir});
    testkit::ErrorWatch errors(world.GetLog());
    auto user = AddSystemSaveManager(world).LoadUserData<userdata::User>();
    return user ? user->Token() : -1;
}

}  // namespace

TEST(SaveKill, ProcessKilledWhileSavingLeavesTheLastReportedSaveOrTheOneInFlight) {
    // At least this many kills, and more while any part of a save has been hit too rarely to count: a loaded
    // machine stretches the sleeps, so where the kills land shifts, not whether a save survives them.
    constexpr int Kills = 300;
    constexpr int MostKills = 10 * Kills;
    constexpr int EnoughOfEach = Kills / 20;
    testkit::TempDir dir;
    {
        engine::World world(engine::WorldOptions{.dataDir = dir.Path()});
        testkit::ErrorWatch errors(world.GetLog());
        auto& manager = AddSystemSaveManager(world);
        manager.RegisterTargetUserData(std::make_shared<userdata::User>()).SetActiveInitializedApp();
        manager.FlushAllBuffer();
    }
    // Each kill lands at a random moment of the run's first save; how long a save takes is learnt as it goes.
    double saveMicroseconds = 2000;
    std::mt19937 random(20261223);
    int64_t onDisk = 0;
    int cutMidWrite = 0;
    int inFlightSaveKept = 0;
    int inFlightSaveLost = 0;
    int kill = 0;
    const auto spreadIsThin = [&] {
        return std::min({cutMidWrite, inFlightSaveKept, inFlightSaveLost}) <= EnoughOfEach;
    };
    for (; kill < Kills || (spreadIsThin() && kill < MostKills); ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(dir.Path(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        Report report{};
        ASSERT_EQ(::read(pipeEnds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report))
            << "the saving run did not start at kill " << kill;
        ASSERT_EQ(report.token, onDisk);
        std::uniform_real_distribution<double> delay(0, 1.25 * saveMicroseconds);
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(delay(random))));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        int64_t lastReported = report.token;
        while (::read(pipeEnds[0], &report, sizeof report) == sizeof report) {
            lastReported = report.token;
            saveMicroseconds = 0.8 * saveMicroseconds + 0.2 * static_cast<double>(report.microseconds);
        }
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving run ended by itself with status " << status << " at kill " << kill;

        if (testkit::CountTemporaries(dir.Path() / "user") > 0) ++cutMidWrite;
        const int64_t loaded = LoadedToken(dir.Path());
        ASSERT_TRUE(loaded == lastReported || loaded == lastReported + 1)
            << "kill " << kill << ": loaded " << loaded << " after save " << lastReported << " was reported";
        ++(loaded == lastReported + 1 ? inFlightSaveKept : inFlightSaveLost);
        onDisk = loaded;
    }
    // The kills landed all over a save: inside the write, and on both sides of the moment it takes effect.
    EXPECT_GT(cutMidWrite, EnoughOfEach) << "after " << kill << " kills";
    EXPECT_GT(inFlightSaveKept, EnoughOfEach) << "after " << kill << " kills";
    EXPECT_GT(inFlightSaveLost, EnoughOfEach) << "after " << kill << " kills";
}
