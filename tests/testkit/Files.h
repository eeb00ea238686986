#pragma once
// Reading what a run left in its folders.
#include <filesystem>
#include <string>

namespace testkit {

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The temporary files of unfinished writes of `file` beside it ("<file>.tmp", "<file>.tmp.XXXXXX"; not the
// backup "<file>.tmp.bak").
int CountTemporaries(const std::filesystem::path& file);

}  // namespace testkit
