#pragma once
// Small helpers for the files the game keeps in its data directory. Every file is opened in its folder without
// following a link in its place, only a regular file is ever read (a FIFO, device or folder is refused at once,
// never waited on), reads are bounded, a new file is created exclusively under a name of its own, a damaged
// file is set aside under a new name instead of being overwritten, and a small file is replaced whole or not
// at all.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Larger than any file the game writes in its data directory, save the event log.
inline constexpr size_t kMaxDataFileBytes = 1 << 20;

enum class eDataFileRead {
    Ok,
    // Nothing of that name.
    Missing,
    // A link, folder, FIFO, device or socket in the file's place.
    NotAFile,
    // Larger than the reader's bound.
    TooLarge,
    // There, but it cannot be opened or read (permission, resources, a path too long, an input error).
    Unreadable,
};

struct DataFileRead {
    eDataFileRead status = eDataFileRead::Missing;
    std::string bytes;
    // What went wrong, for a log line ("is a link", "Permission denied").
    std::string problem;
};

// Opens `file` with `flags` through its folder (openat) and O_NOFOLLOW | O_CLOEXEC, retrying when interrupted.
// Answers the descriptor, or -1 with errno set.
int OpenInFolder(const std::filesystem::path& file, int flags, mode_t mode = 0);

// The whole of `file` when it is a regular file of at most `maxBytes`.
DataFileRead ReadDataFile(const std::filesystem::path& file, size_t maxBytes = kMaxDataFileBytes);

// The same for a file that may be reached through links (the game's assets, which their maker may link).
DataFileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes);

// The whole file, or none when it cannot be read (missing, not a regular file, too large, no permission).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes = kMaxDataFileBytes);

// Creates `file`, which must not exist yet (O_EXCL: a link or anything else in its place makes it fail), with
// `mode`, writes every byte and, when `durable`, flushes it to disk. A file it could not finish is removed.
// Answers an error text, empty on success; never raises.
std::string WriteNewFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode, bool durable);

// A free name beside `file` for a temporary copy: "<file>.tmp.XXXXXX" with six random letters and digits.
std::filesystem::path UniqueTemporaryPath(const std::filesystem::path& file);

// Deletes what interrupted writes left beside `file` ("<file>.tmp" and "<file>.tmp.XXXXXX"; never the backup
// "<file>.tmp.bak"). Links are deleted, never followed.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Moves `file` to "<file>.unreadable", or "<file>.unreadable.2", ... when that name is taken, so that no earlier
// set-aside file is lost. Answers the new name, or none when the file could not be moved.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file);

// Writes a unique temporary file beside `file`, flushes it to disk, and renames it over `file` (a link there is
// replaced, never followed). Answers an error text, empty on success; never raises.
std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

// Appends `bytes` to `file`, created when missing; a link or anything but a regular file in its place is
// refused. Answers an error text, empty on success; never raises.
std::string AppendToDataFile(const std::filesystem::path& file, std::string_view bytes);

// Whether `text` is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace engine
