#pragma once
// Small helpers for the files the game keeps in its data directory: a damaged file is set aside under a new
// name instead of being overwritten, and a small file is replaced whole or not at all.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Moves `file` to "<file>.unreadable", or "<file>.unreadable.2", ... when that name is taken, so that no earlier
// set-aside file is lost. Answers the new name, or none when the file could not be moved.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file);

// The whole file, or none when it cannot be read (missing, a directory, no permission).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Writes "<file>.tmp", flushes it to disk, and renames it over `file`. Answers an error text, empty on success;
// never raises.
std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

// Whether `text` is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace engine
