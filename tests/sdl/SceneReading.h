#pragma once
// Reading what a run of the game left behind: a file's text, and the grid a scene snapshot shows.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdltest {

// The whole file; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The items standing in the grid, as "column,row type grade" (grades from 0, as the snapshot holds them), sorted.
std::vector<std::string> GridItems(const nlohmann::json& snapshot);

}  // namespace sdltest
