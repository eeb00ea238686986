#pragma once
// A run of the game that saves in a loop, for tests that kill it: it reports what it loaded and each save that
// has returned through a pipe.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "engine/World.h"
#include "tests/userdata/SaveManagerFixture.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

// What a saving run tells the test: the token it loaded (taking 0 microseconds), then each save that returned.
struct Report {
    int64_t token;
    int64_t microseconds;
};

// A run of the game on `dataDir`: loads the player and reports it, then saves again and again, each time with
// one more token, and reports each save that has returned and how long it took. Never returns.
[[noreturn]] inline void SaveForever(const std::filesystem::path& dataDir, int reportFd) {
    engine::World world(engine::WorldOptions{.dataDir = dataDir});
    world.GetLog().AddSink([](const engine::LogLine& line) {
        if (line.channel == engine::eLogChannel::Error) ::_exit(3);
    });
    auto& manager = AddSystemSaveManager(world);
    auto user = manager.LoadUserData<userdata::User>();
    if (!user) ::_exit(2);
    manager.RegisterTargetUserData(user);
    manager.SetActiveInitializedApp();
    Report report{user->Token(), 0};
    for (;;) {
        if (::write(reportFd, &report, sizeof report) != sizeof report) ::_exit(4);
        const auto start = std::chrono::steady_clock::now();
        user->SetToken(report.token + 1);
        manager.FlushAllBuffer();
        report = {
            user->Token(),
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()};
    }
}
