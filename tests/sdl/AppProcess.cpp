/*
 * Starts a program with posix_spawn under an edited copy of this process's environment, sending
 * its standard output and error to two files in a temporary folder. The constructor records the
 * child's id only when the spawn succeeds, and the other methods take a missing id to mean that
 * nothing was started. Wait() collects the child once and keeps its status for later calls and for
 * the destructor, which kills a child that has not been waited for.
 */
#include "tests/sdl/AppProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace sdltest {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::filesystem::path AppPath() {
    // Without the variable, the build tree this test program lives in (<build>/tests).
    const char* dir = std::getenv("BRINVALE_BINARY_DIR");
    // With an error code passed in, a failed lookup gives an empty path or false instead of
    // throwing.
    std::error_code ec;
    const std::filesystem::path binaryDir =
        dir && *dir ? std::filesystem::path(dir)
                    : std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
    const std::filesystem::path app = binaryDir / "bin" / "brinvale";
    return std::filesystem::exists(app, ec) ? app : std::filesystem::path{};
}

AppProcess::AppProcess(const std::vector<std::string>& arguments, const Environment& environment)
    : AppProcess(AppPath(), arguments, environment) {}

AppProcess::AppProcess(const std::filesystem::path& app, const std::vector<std::string>& arguments,
                       const Environment& environment) {
    // The id stays -1, so Started() is false and Wait() returns -1.
    if (app.empty()) return;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // Every variable named in the changes is left out here, and the loop below adds back those
        // with a value. An override therefore never leaves two entries for one name.
        if (!environment.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        if (value) env.push_back(name + "=" + *value);
    std::vector<std::string> args{app.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These hold pointers into the strings of args and env, so both vectors must be complete by
    // now: growing one could move its strings and leave the pointers dangling.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = (_capture.Path() / "out").string();
    const std::string err = (_capture.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns an error number rather than setting errno, and 0 means success.
    if (posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) _pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

// The body runs before the members are destroyed, so the child has ended by the time its capture
// folder goes.
AppProcess::~AppProcess() {
    if (_pid > 0 && !_status) {
        ::kill(_pid, SIGKILL);
        Wait();
    }
}

void AppProcess::Signal(int signal) const {
    // The guard matters: kill with an id of -1 would signal every process this user may signal.
    if (_pid > 0) ::kill(_pid, signal);
}

int AppProcess::Wait() {
    // A child can be collected only once, so later calls answer from the stored status.
    if (_status) return *_status;
    if (_pid <= 0) return -1;
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return *_status;
}

// Read afresh on each call; before Wait() it holds only what the child has written so far.
std::string AppProcess::Out() const { return ReadAll(_capture.Path() / "out"); }
std::string AppProcess::Err() const { return ReadAll(_capture.Path() / "err"); }

}  // namespace sdltest
