/*
 * Starts the tool as a child process, waits for it to end and hands back its exit code with what
 * it wrote on both output streams. The streams go to files in a temporary folder and are read
 * after the wait, so a long output cannot stall the child on a full pipe. The byte helpers work in
 * binary mode, and the stage patcher goes through them to rewrite one asset in place.
 */
#include "tests/tools/levels_ToolRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/testkit/Harness.h"

extern char** environ;

namespace levelstest {

std::vector<std::string> RunResult::OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::filesystem::path ToolPath() {
    std::error_code ec;
    const std::filesystem::path tool = testkit::BinaryDir() / "bin" / "brinvale-levels";
    // The error_code overload returns false when the lookup fails instead of throwing, so that too
    // ends as an empty path.
    return std::filesystem::exists(tool, ec) ? tool : std::filesystem::path{};
}

RunResult RunTool(const std::vector<std::string>& arguments) {
    RunResult result;
    const std::filesystem::path tool = ToolPath();
    if (tool.empty()) return result;
    testkit::TempDir capture;
    const std::string outPath = (capture.Path() / "out").string();
    const std::string errPath = (capture.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args{tool.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change before the child is
    // started; posix_spawn finds the end of the list by the null pointer added last.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, so it gets 128 plus the signal number, as
    // shells report it: signal 11 gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void SetStageTexts(const std::filesystem::path& asset, int lv, int stage, const std::string& layout,
                   const std::string& targets) {
    nlohmann::json design = nlohmann::json::parse(ReadBytes(asset));
    nlohmann::json& level = design["levels"][static_cast<size_t>(lv)]["smallLevels"][static_cast<size_t>(stage)];
    level["layoutText"] = layout;
    level["targetItemText"] = targets;
    WriteBytes(asset, design.dump(2));
}

}  // namespace levelstest
