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
// Replaces one stage's layout and target texts in a built level design asset (`lv`, `stage` from 0), as a
// hand-edited asset would hold them.
void SetStageTexts(const std::filesystem::path& asset, int lv, int stage, const std::string& layout,
                   const std::string& targets);

}  // namespace levelstest
