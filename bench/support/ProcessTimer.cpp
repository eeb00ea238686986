/*
 * Runs another program to its end and measures the wall time, then feeds such runs to the
 * benchmark library. TimeStarts calls TimeRun once per iteration and turns its -1 into a benchmark
 * error.
 */
#include "bench/support/ProcessTimer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace benchsupport {

double TimeRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow the strings in `args`, which must stay unchanged until the spawn; the
    // list has to end with a null.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // No search through PATH is made: the first argument must be a path to the program.
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void TimeStarts(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const double ms = TimeRun(args);
        if (ms < 0) {
            std::string what = "'" + args[0];
            for (size_t i = 1; i < args.size(); ++i) what += " " + args[i];
            state.SkipWithError((what + "' did not run cleanly").c_str());
            return;
        }
        // Milliseconds to seconds, the library's unit. The benchmark must be registered with
        // UseManualTime for this value to count.
        state.SetIterationTime(ms / 1000.0);
    }
}

std::filesystem::path Self() { return std::filesystem::read_symlink("/proc/self/exe"); }

}  // namespace benchsupport
