#pragma once
// Reading and writing the tool's files: text is UTF-8, a leading byte-order mark is not part of it, and an
// output file is replaced whole or not at all.
#include <filesystem>
#include <string>

namespace levels {

// The file's bytes without a leading UTF-8 byte-order mark; raises ToolError for a missing or unreadable file
// and for text that is not UTF-8.
std::string ReadUtf8File(const std::filesystem::path& path);
// Writes beside the target, then renames over it, so a failed write leaves the old file as it was.
void WriteFileReplacing(const std::filesystem::path& path, const std::string& bytes);

}  // namespace levels
