#include "userdata/SaveFile.h"

#include <utility>

#include "engine/DataFiles.h"
#include "userdata/SaveCipher.h"

namespace userdata {

SaveFile::SaveFile(std::shared_ptr<IFileSystem> fileSystem, std::filesystem::path path, std::string password)
    : _fileSystem(std::move(fileSystem)), _path(std::move(path)), _password(std::move(password)) {}

std::filesystem::path SaveFile::BackupPath() const { return _path.string() + ".tmp.bak"; }
std::filesystem::path SaveFile::UnreadablePath() const { return _path.string() + ".unreadable"; }

std::optional<SaveDocument> SaveFile::ReadDocument(const std::filesystem::path& path, SaveReadResult& failure) const {
    std::string bytes;
    try {
        bytes = _fileSystem->Read(path);
    } catch (const FileSystemError& e) {
        // A file too large to be a save was never one; anything else says nothing of what the file holds.
        failure.status = e.Fault() == eFileFault::TooLarge  ? eSaveReadStatus::Damaged
                         : e.Fault() == eFileFault::Missing ? eSaveReadStatus::Missing
                                                            : eSaveReadStatus::Unreadable;
        failure.problem = e.Fault() == eFileFault::TooLarge ? "is far larger than any save" : e.what();
        return std::nullopt;
    }
    failure.status = eSaveReadStatus::Damaged;
    failure.problem = "is damaged or was written with another password";
    const auto plaintext = SaveCipher::Decrypt(bytes, _password);
    if (!plaintext) return std::nullopt;
    return SaveDocument::Parse(*plaintext);
}

SaveReadResult SaveFile::ReadString(std::string_view key) const {
    std::filesystem::path source = _path;
    if (!_fileSystem->Exists(source)) {
        source = BackupPath();
        if (!_fileSystem->Exists(source)) return {eSaveReadStatus::Missing, {}};
    }
    SaveReadResult result;
    auto document = ReadDocument(source, result);
    if (!document && result.status == eSaveReadStatus::Damaged && source == _path &&
        _fileSystem->Exists(BackupPath())) {
        // The write before this one left the previous save under the backup name; it is the player's last
        // sound progress.
        SaveReadResult backup;
        document = ReadDocument(BackupPath(), backup);
        result.fromBackup = document.has_value();
    }
    if (!document) return result;
    auto value = document->GetString(key);
    if (!value) return {eSaveReadStatus::NoEntry, {}, "holds no player data", result.fromBackup};
    return {eSaveReadStatus::Ok, std::move(*value), result.fromBackup ? result.problem : "", result.fromBackup};
}

void SaveFile::RestoreBackup() {
    if (_fileSystem->Exists(_path) || !_fileSystem->Exists(BackupPath())) return;
    try {
        // Only a file goes in the save's place; a folder, FIFO or link under the backup name stays where it is.
        _fileSystem->Read(BackupPath());
    } catch (const FileSystemError& e) {
        if (e.Fault() != eFileFault::TooLarge) return;
    }
    _fileSystem->Rename(BackupPath(), _path);
    FlushDirectory();
}

void SaveFile::RemoveStaleTemporaries() { engine::RemoveStaleTemporaries(_path); }

template <class Keep>
std::filesystem::path SaveFile::KeepAside(Keep keep) {
    // Each damaged copy gets the first free name, so that a second one never replaces the first.
    for (int n = 1; n < kMaxKeptCopies; ++n) {
        const std::filesystem::path target = UnreadablePath().string() + (n == 1 ? "" : "." + std::to_string(n));
        if (_fileSystem->Exists(target)) continue;
        keep(target);
        return target;
    }
    throw FileSystemError("no free name to keep " + _path.string() + " aside");
}

std::filesystem::path SaveFile::SetAside() {
    const auto kept = KeepAside([this](const std::filesystem::path& to) { _fileSystem->Rename(_path, to); });
    FlushDirectory();
    return kept;
}

std::filesystem::path SaveFile::CopyAside() {
    const auto kept = KeepAside([this](const std::filesystem::path& to) {
        // Contents are flushed before the directory entry, so a durable name does not point to
        // unwritten bytes.
        _fileSystem->Write(to, _fileSystem->Read(_path));
        _fileSystem->Flush(to);
    });
    FlushDirectory();
    return kept;
}

void SaveFile::WriteString(std::string_view key, std::string_view value) {
    RestoreBackup();
    SaveDocument document;
    document.members.push_back({std::string(key), DocumentValue::StringEntry(std::string(value))});
    bool setAside = false;
    if (_fileSystem->Exists(_path)) {
        SaveReadResult failure;
        if (auto old = ReadDocument(_path, failure)) {
            for (auto& member : old->members)
                if (member.name != key) document.members.push_back(std::move(member));
        } else if (failure.status == eSaveReadStatus::Damaged) {
            // Progress is never held back by an old damaged file, and its bytes are never destroyed.
            setAside = true;
        } else if (failure.status == eSaveReadStatus::Unreadable) {
            // What it holds is unknown, so it is neither replaced nor moved.
            throw FileSystemError("the save file " + failure.problem + "; it is left as it is");
        }
    }
    const std::filesystem::path temporary = engine::UniqueTemporaryPath(_path);
    try {
        _fileSystem->Write(temporary, SaveCipher::Encrypt(document.Write(), _password));
        // On disk before it replaces anything, so that a power cut cannot leave an empty save in place.
        _fileSystem->Flush(temporary);
        if (setAside) KeepAside([this](const std::filesystem::path& to) { _fileSystem->Rename(_path, to); });
        Commit(temporary);
    } catch (...) {
        // A copy that never replaced the save is of no use, and would only fill a full disk further.
        try {
            _fileSystem->Remove(temporary);
        } catch (const FileSystemError&) {
        }
        throw;
    }
}

void SaveFile::Commit(const std::filesystem::path& temporary) {
    if (!_fileSystem->Exists(_path)) {
        _fileSystem->Rename(temporary, _path);
        FlushDirectory();
        return;
    }
    _fileSystem->Remove(BackupPath());
    _fileSystem->Rename(_path, BackupPath());
    try {
        _fileSystem->Rename(temporary, _path);
    } catch (...) {
        _fileSystem->Rename(BackupPath(), _path);
        throw;
    }
    // The renames are durable before the backup goes.
    FlushDirectory();
    _fileSystem->Remove(BackupPath());
}

void SaveFile::FlushDirectory() {
    const std::filesystem::path directory = _path.parent_path();
    // A bare file name has an empty parent path, so the current directory is flushed.
    _fileSystem->Flush(directory.empty() ? std::filesystem::path(".") : directory);
}

}  // namespace userdata
