#include "userdata/SaveFile.h"

#include <utility>

#include "userdata/SaveCipher.h"

namespace userdata {

SaveFile::SaveFile(std::shared_ptr<IFileSystem> fileSystem, std::filesystem::path path, std::string password)
    : _fileSystem(std::move(fileSystem)), _path(std::move(path)), _password(std::move(password)) {}

std::filesystem::path SaveFile::TemporaryPath() const { return _path.string() + ".tmp"; }
std::filesystem::path SaveFile::BackupPath() const { return _path.string() + ".tmp.bak"; }
std::filesystem::path SaveFile::UnreadablePath() const { return _path.string() + ".unreadable"; }

std::optional<SaveDocument> SaveFile::ReadDocument(const std::filesystem::path& path) const {
    std::string bytes;
    try {
        bytes = _fileSystem->Read(path);
    } catch (const FileSystemError&) {
        return std::nullopt;
    }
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
    const auto document = ReadDocument(source);
    if (!document) return {eSaveReadStatus::Unreadable, {}};
    auto value = document->GetString(key);
    if (!value) return {eSaveReadStatus::NoEntry, {}};
    return {eSaveReadStatus::Ok, std::move(*value)};
}

void SaveFile::RestoreBackup() {
    if (_fileSystem->Exists(_path) || !_fileSystem->Exists(BackupPath())) return;
    _fileSystem->Rename(BackupPath(), _path);
    FlushDirectory();
}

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
        if (auto old = ReadDocument(_path)) {
            for (auto& member : old->members)
                if (member.name != key) document.members.push_back(std::move(member));
        } else {
            // Progress is never held back by an old damaged file, and its bytes are never destroyed.
            setAside = true;
        }
    }
    _fileSystem->Write(TemporaryPath(), SaveCipher::Encrypt(document.Write(), _password));
    // On disk before it replaces anything, so that a power cut cannot leave an empty save in place.
    _fileSystem->Flush(TemporaryPath());
    if (setAside) KeepAside([this](const std::filesystem::path& to) { _fileSystem->Rename(_path, to); });
    Commit();
}

void SaveFile::Commit() {
    if (!_fileSystem->Exists(_path)) {
        _fileSystem->Rename(TemporaryPath(), _path);
        FlushDirectory();
        return;
    }
    _fileSystem->Remove(BackupPath());
    _fileSystem->Rename(_path, BackupPath());
    try {
        _fileSystem->Rename(TemporaryPath(), _path);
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
    _fileSystem->Flush(directory.empty() ? std::filesystem::path(".") : directory);
}

}  // namespace userdata
