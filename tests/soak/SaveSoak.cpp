// soak_save [KILLS]: the save file against what a phone does to it, reporting counts and exiting 1 on the first
// save that comes back older than the last one reported done (or older than the one before the save in flight),
// or not at all:
// 1. a process saving in a loop is killed KILLS times (default 10000) at random moments;
// 2. one save is killed at every file-system call it makes, just before the call and just after it;
// 3. one save loses power (writes not yet flushed are gone) before each of its file-system calls and after
//    its last one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/World.h"
#include "tests/testkit/Files.h"
#include "tests/testkit/Harness.h"
#include "tests/userdata/PowerCutFileSystem.h"
#include "tests/userdata/SavingLoop.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "soak_save: %s\n", what.c_str());
    std::exit(1);
}

userdata::SaveManagerBehaviour& AddSaveManager(engine::World& world, std::shared_ptr<userdata::IFileSystem> disk) {
    auto& manager = AddSystemSaveManager(world);
    if (disk) manager.AttachFileSystem(std::move(disk));
    return manager;
}

// The token of the player a fresh start loads, or -1 when none loads.
int64_t LoadedToken(const std::filesystem::path& dir, std::shared_ptr<userdata::IFileSystem> disk = nullptr) {
    engine::World world(engine::WorldOptions{.dataDir = dir});
    auto user = AddSaveManager(world, std::move(disk)).LoadUserData<userdata::User>();
    return user ? user->Token() : -1;
}

// Saves a player holding `token`, as the game does after boot.
void Save(const std::filesystem::path& dir, int64_t token, std::shared_ptr<userdata::IFileSystem> disk = nullptr) {
    engine::World world(engine::WorldOptions{.dataDir = dir});
    auto& manager = AddSaveManager(world, std::move(disk));
    auto user = std::make_shared<userdata::User>();
    user->SetToken(token);
    manager.RegisterTargetUserData(user);
    manager.SetActiveInitializedApp();
    manager.FlushAllBuffer();
}

// ------------------------------------------------------------------ 1. random kills of a saving loop

void RandomKills(int kills) {
    testkit::TempDir dir;
    Save(dir.Path(), 0);
    double saveMicroseconds = 2000;
    std::mt19937 random(20261224);
    int64_t onDisk = 0;
    int cutMidWrite = 0, inFlightKept = 0, inFlightLost = 0, savesDone = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) Fail("no pipe");
        const pid_t child = ::fork();
        if (child < 0) Fail("no fork");
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(dir.Path(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        Report report{};
        if (::read(pipeEnds[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report))
            Fail("kill " + std::to_string(kill) + ": the saving run did not start");
        if (report.token != onDisk)
            Fail("kill " + std::to_string(kill) + ": the run loaded " + std::to_string(report.token) + ", not " +
                 std::to_string(onDisk));
        std::uniform_real_distribution<double> delay(0, 3.0 * saveMicroseconds);
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(delay(random))));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int64_t lastReported = report.token;
        while (::read(pipeEnds[0], &report, sizeof report) == sizeof report) {
            lastReported = report.token;
            ++savesDone;
            saveMicroseconds = 0.8 * saveMicroseconds + 0.2 * static_cast<double>(report.microseconds);
        }
        ::close(pipeEnds[0]);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            Fail("kill " + std::to_string(kill) + ": the saving run ended by itself, status " + std::to_string(status));
        if (testkit::CountTemporaries(dir.Path() / "user") > 0) ++cutMidWrite;
        const int64_t loaded = LoadedToken(dir.Path());
        if (loaded != lastReported && loaded != lastReported + 1)
            Fail("kill " + std::to_string(kill) + ": loaded " + std::to_string(loaded) + " after save " +
                 std::to_string(lastReported) + " was reported done");
        ++(loaded == lastReported + 1 ? inFlightKept : inFlightLost);
        onDisk = loaded;
        if ((kill + 1) % 1000 == 0) std::fprintf(stderr, "  %d kills\n", kill + 1);
    }
    std::printf(
        "random kills: %d kills, %d saves reported done between them; after each the last save done or "
        "the one in flight loaded: the one in flight %d times, the last done %d times; %d kills left a "
        "temporary file behind\n",
        kills, savesDone, inFlightKept, inFlightLost, cutMidWrite);
}

// ------------------------------------------------------------------ 2. a kill at every file-system call

// The real disk, killing this process just before or just after mutating step `at`.
class KillingFileSystem final : public userdata::IFileSystem {
public:
    KillingFileSystem(int at, bool after) : _at(at), _after(after) {}
    bool Exists(const std::filesystem::path& path) const override { return _disk.Exists(path); }
    std::string Read(const std::filesystem::path& path) const override { return _disk.Read(path); }
    void Write(const std::filesystem::path& path, std::string_view bytes) override {
        Around([&] { _disk.Write(path, bytes); });
    }
    void Flush(const std::filesystem::path& path) override {
        Around([&] { _disk.Flush(path); });
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        Around([&] { _disk.Rename(from, to); });
    }
    void Remove(const std::filesystem::path& path) override {
        Around([&] { _disk.Remove(path); });
    }
    int Steps() const { return _step; }

private:
    template <class F>
    void Around(F f) {
        const bool here = _step++ == _at;
        if (here && !_after) ::raise(SIGKILL);
        f();
        if (here && _after) ::raise(SIGKILL);
    }
    userdata::PosixFileSystem _disk;
    int _at;
    bool _after;
    int _step = 0;
};

int StepsOfOneSave() {
    testkit::TempDir dir;
    Save(dir.Path(), 1);
    auto counting = std::make_shared<KillingFileSystem>(-1, false);
    Save(dir.Path(), 2, counting);
    return counting->Steps();
}

void KillAtEveryCall() {
    const int steps = StepsOfOneSave();
    int oldLoaded = 0, newLoaded = 0;
    for (int step = 0; step < steps; ++step) {
        for (const bool after : {false, true}) {
            testkit::TempDir dir;
            Save(dir.Path(), 1);
            const pid_t child = ::fork();
            if (child < 0) Fail("no fork");
            if (child == 0) {
                Save(dir.Path(), 2, std::make_shared<KillingFileSystem>(step, after));
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
                Fail("the save was not killed at call " + std::to_string(step));
            const int64_t loaded = LoadedToken(dir.Path());
            if (loaded != 1 && loaded != 2)
                Fail("killed " + std::string(after ? "after" : "before") + " call " + std::to_string(step) +
                     ": loaded " + std::to_string(loaded));
            ++(loaded == 2 ? newLoaded : oldLoaded);
            // The next save after the kill works and is the one that loads.
            Save(dir.Path(), 3);
            if (LoadedToken(dir.Path()) != 3) Fail("no save works after a kill at call " + std::to_string(step));
        }
    }
    std::printf(
        "kill at every file-system call of one save: %d calls, %d kills (before and after each); the "
        "old save loaded %d times, the one in flight %d times; the next save worked every time\n",
        steps, 2 * steps, oldLoaded, newLoaded);
}

// ------------------------------------------------------------------ 3. a power cut at every point of the commit

struct PowerCutNow {};

void PowerCutAtEveryPoint() {
    const std::filesystem::path dir = "/data";
    int steps = 0;
    {
        auto disk = std::make_shared<PowerCutFileSystem>();
        Save(dir, 1, disk);
        const int before = disk->Steps();
        Save(dir, 2, disk);
        steps = disk->Steps() - before;
    }
    int oldLoaded = 0, newLoaded = 0;
    for (int cut = 0; cut <= steps; ++cut) {
        auto disk = std::make_shared<PowerCutFileSystem>();
        Save(dir, 1, disk);
        const int first = disk->Steps();
        // From the cut on, no call reaches the disk (the save manager swallows the failure, as it does any).
        bool cutMidSave = false;
        disk->beforeStep = [&](int step) {
            if (step < first + cut) return;
            cutMidSave = true;
            throw PowerCutNow{};
        };
        Save(dir, 2, disk);
        disk->beforeStep = nullptr;
        disk->PowerCut();
        const int64_t loaded = LoadedToken(dir, disk);
        // A save that returned is durable; one cut short leaves the old one or itself.
        if (loaded != 2 && (loaded != 1 || !cutMidSave))
            Fail("power cut before call " + std::to_string(cut) + ": loaded " + std::to_string(loaded));
        ++(loaded == 2 ? newLoaded : oldLoaded);
        Save(dir, 3, disk);
        disk->PowerCut();
        if (LoadedToken(dir, disk) != 3) Fail("no save works after a power cut before call " + std::to_string(cut));
    }
    std::printf(
        "power cut at every point of one save's commit: %d points (before each of its %d calls and after "
        "the last); the old save loaded %d times, the new one %d times; every save that returned survived\n",
        steps + 1, steps, oldLoaded, newLoaded);
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (kills < 0) Fail("KILLS must be 0 or more");
    KillAtEveryCall();
    PowerCutAtEveryPoint();
    RandomKills(kills);
    return 0;
}
