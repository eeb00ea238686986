#pragma once
// Runs the built brinvale-levels as a designer would, and lays out level folders for it.
#include <filesystem>
#include <string>
#include <vector>

namespace levelstest {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> OutLines() const;
};

// <build>/bin/brinvale-levels of the build these tests belong to;
// empty when the tool has not been built.
std::filesystem::path ToolPath();
RunResult RunTool(const std::vector<std::string>& arguments);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

}  // namespace levelstest
