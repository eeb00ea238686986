#pragma once
// Runs the brinvale program of this build as a child process with a chosen environment, and reads what it
// printed and how it ended.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/testkit/Harness.h"

namespace sdltest {

// The brinvale program of this build; empty when it has not been built.
std::filesystem::path AppPath();

class AppProcess {
public:
    // Environment changes: a value sets the variable, nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    AppProcess(const std::vector<std::string>& arguments, const Environment& environment = {});
    // Another program (an installed copy, a tool), with the same capture.
    AppProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const Environment& environment = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool Started() const { return _pid > 0; }
    void Signal(int signal) const;
    // Waits for the end: the exit status, or 128 + the signal that ended it.
    int Wait();
    std::string Out() const;
    std::string Err() const;

private:
    testkit::TempDir _capture;
    pid_t _pid = -1;
    std::optional<int> _status;
};

}  // namespace sdltest
