#pragma once
// Reading what a run left in its folders.
#include <filesystem>
#include <string>

namespace testkit {

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testkit
