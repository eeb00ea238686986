#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "userdata/FileSystem.h"
#include "userdata/SaveDocument.h"

namespace userdata {

enum class eSaveReadStatus {
    Ok,
    // No save file (and no backup of one).
    Missing,
    // There, but it cannot be opened or read (permission, resources, a folder, link or FIFO in its place, a
    // path too long): nothing is known of what it holds.
    Unreadable,
    // Read, but it does not decrypt or parse (damaged, encrypted with another password, or far too large).
    Damaged,
    // The document holds no string entry under the key.
    NoEntry,
};

struct SaveReadResult {
    eSaveReadStatus status = eSaveReadStatus::Missing;
    std::string value;
    // Why the file could not be used, for a log line.
    std::string problem;
    // The save file was damaged and the value comes from the backup of the write before.
    bool fromBackup = false;
};

// One encrypted key-value save file and its commit. A write goes to a new file of its own, "<path>.tmp.XXXXXX",
// is flushed to disk, and replaces the file by renames, keeping the old one as "<path>.tmp.bak" until the new one
// is in place; so an interrupted write always leaves either the old or the new file, or the old one under the
// backup name.
class SaveFile {
public:
    SaveFile(std::shared_ptr<IFileSystem> fileSystem, std::filesystem::path path, std::string password);

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path BackupPath() const;
    // Where the first damaged save is kept instead of being overwritten; later ones go to the first free
    // "<path>.unreadable.N" (N = 2, 3, ...).
    std::filesystem::path UnreadablePath() const;
    // How many damaged copies may pile up before a new one is refused (and the save left in place).
    static constexpr int kMaxKeptCopies = 1000;

    // The string under `key`. Reads the backup when a write was cut off between its two renames, or when the
    // save file is damaged. Changes nothing on disk.
    SaveReadResult ReadString(std::string_view key) const;
    // Stores `value` under `key`, first in the document; the file's other members follow in their old order.
    // A damaged file is set aside, not overwritten, and its members are not carried over; a file that cannot be
    // read at all is left as it is and the write refused. What a failed write made is removed.
    // Raises FileSystemError (or std::runtime_error from the cipher) when the write fails.
    void WriteString(std::string_view key, std::string_view value);
    // Puts the backup back in place when the save file is missing (a write cut off between its renames).
    void RestoreBackup();
    // Deletes the temporary files that interrupted writes left beside the save.
    void RemoveStaleTemporaries();
    // Moves the save file to the first free name of UnreadablePath(), "<path>.unreadable.2", ... so that no
    // earlier kept copy is replaced, as the game's other data files are kept. Answers where the file went.
    std::filesystem::path SetAside();
    // Copies the save file aside in the same way; the file itself stays, so that the next write still carries
    // its other members over.
    std::filesystem::path CopyAside();

private:
    // The document of the file at `path`, or why there is none (status Unreadable or Damaged).
    std::optional<SaveDocument> ReadDocument(const std::filesystem::path& path, SaveReadResult& failure) const;
    template <class Keep>
    std::filesystem::path KeepAside(Keep keep);
    void Commit(const std::filesystem::path& temporary);
    void FlushDirectory();

    std::shared_ptr<IFileSystem> _fileSystem;
    std::filesystem::path _path;
    std::string _password;
};

}  // namespace userdata
