/*
 * Turns the registered player into JSON and passes it to the save file, and at boot hands back the
 * stored JSON or the reason there is none. Frame ends, pauses and quits all go through
 * FlushAllBuffer, which guards against re-entry and then calls FlushUserData. Two remembered
 * texts, the last one written and the last one that failed, decide whether a frame end writes at
 * all. Loading first tidies up after interrupted writes, then reads, and moves or copies an
 * unusable file aside before a new player can replace it. Failures end in the log, and failed
 * writes also in a notice to the player.
 */
#include "userdata/SaveManagerBehaviour.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "common/DefineUserData.h"
#include "common/PlayerNotices.h"
#include "engine/World.h"

namespace userdata {

// A file system attached before this runs is kept; the save file is then built, or rebuilt, on it.
void SaveManagerBehaviour::Awake() {
    if (!_fileSystem) _fileSystem = std::make_shared<PosixFileSystem>();
    AttachFileSystem(_fileSystem);
}

SaveManagerBehaviour& SaveManagerBehaviour::AttachFileSystem(std::shared_ptr<IFileSystem> fileSystem) {
    _fileSystem = std::move(fileSystem);
    const auto& settings = Define::SaveFileSettings::User();
    const auto& directory = GetWorld().DataDir();
    // With no data directory there is no save file, and the methods below test `_saveFile` before
    // they touch the disk.
    if (directory.empty())
        _saveFile.reset();
    else
        _saveFile.emplace(_fileSystem, directory / settings.path, settings.password);
    return *this;
}

SaveManagerBehaviour& SaveManagerBehaviour::RegisterTargetUserData(std::shared_ptr<IUserData> targetUserData) {
    _userDataBuffer = std::move(targetUserData);
    return *this;
}

std::optional<std::string> SaveManagerBehaviour::PlayerJson() const {
    // The cast gives null both for no registered player and for one that is not an IJsonRecord, so
    // both answer none.
    const auto* record = dynamic_cast<const IJsonRecord*>(_userDataBuffer.get());
    if (!record) return std::nullopt;
    return record->ToJson();
}

void SaveManagerBehaviour::LateUpdate() {
    if (!_isInitializedApp || !_saveFile) return;
    const auto json = PlayerJson();
    // If A is on disk and writing B failed, frames that still hold B are skipped, while a change
    // to C is tried at once. Pause and quit bypass this comparison, so they retry B itself.
    // `_writtenJson` starts empty, so the first frame after initialization writes even a player
    // just loaded.
    if (json && *json != _writtenJson && json != _failedJson) FlushAllBuffer();
}

void SaveManagerBehaviour::OnApplicationPause(bool paused) {
    if (paused) FlushAllBuffer();
}

void SaveManagerBehaviour::OnApplicationQuit() { FlushAllBuffer(); }

void SaveManagerBehaviour::FlushAllBuffer() {
    // A flush requested from within a running one returns here instead of starting a second write
    // of the same file.
    if (_isWriting) return;
    _isWriting = true;
    // Cleared on every way out, so that one failed write never blocks the next.
    struct ClearOnExit {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{_isWriting};
    if (_isInitializedApp) FlushUserData();
}

void SaveManagerBehaviour::FlushUserData() {
    if (!_userDataBuffer) return;
    // Declared outside the try so that the handlers can pass on the text that failed; it is still
    // empty when serializing itself threw.
    std::string json;
    try {
        const auto* record = dynamic_cast<const IJsonRecord*>(_userDataBuffer.get());
        if (!record) throw std::logic_error("the registered player data cannot be serialized");
        json = record->ToJson();
        WorldLog().Info("[SAVE_JSON]" + json);
        // Leaves before `_writtenJson` is set, so that text never claims something reached a disk
        // that is not there.
        if (!_saveFile) return;
        _saveFile->WriteString(Define::UserData::MustBeNotRename::JsonKey, json);
        GetWorld().DataWritten(_saveFile->Path());
    } catch (const std::exception& e) {
        WriteFailed(std::move(json), e.what());
        return;
    } catch (...) {
        WriteFailed(std::move(json), "the save failed for an unknown reason");
        return;
    }
    _writtenJson = std::move(json);
    // The notice is withdrawn only after an earlier failure, so ordinary saves neither touch the
    // notices nor log a recovery.
    if (_failedJson) {
        _failedJson.reset();
        PlayerNotices::Of(GetWorld()).Clear(kWriteFailedNotice);
        WorldLog().Info(fmt::format("[SAVE] {} is written again; no progress was lost", _saveFile->Path().string()));
    }
}

void SaveManagerBehaviour::WriteFailed(std::string json, const std::string& what) {
    ReportError(fmt::format("{}; the progress is kept in memory and saved again at the next save point", what));
    _failedJson = std::move(json);
    // The player is told the cause ("No space left on device"); the log line above names the file.
    const size_t colon = what.rfind(": ");
    const std::string cause = colon == std::string::npos ? what : what.substr(colon + 2);
    PlayerNotices::Of(GetWorld()).Post(kWriteFailedNotice, WriteFailedText(cause));
}

std::string SaveManagerBehaviour::WriteFailedText(const std::string& cause) {
    return fmt::format(
        "Your progress could not be saved ({}). It is kept while the game runs and saved again at the next save "
        "point.",
        cause);
}

std::optional<std::filesystem::path> SaveManagerBehaviour::KeepSaveAside(std::chrono::system_clock::time_point when) {
    if (!_saveFile) return std::nullopt;
    // The copy is of the player as it stands now, not as the last write left it.
    const auto unsaved = [this] {
        const auto json = PlayerJson();
        return _isInitializedApp && json && *json != _writtenJson;
    };
    if (unsaved()) FlushAllBuffer();
    // FlushAllBuffer reports failures without throwing, so asking again is how a failed write is
    // noticed here.
    if (unsaved())
        throw FileSystemError("the player could not be saved before it is kept aside, so " +
                              _saveFile->Path().string() + " stays as it is");
    if (!_fileSystem->Exists(_saveFile->Path())) return std::nullopt;
    const std::filesystem::path folder = GetWorld().DataDir() / "previous-players";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw FileSystemError(fmt::format("cannot make {}: {}", folder.string(), ec.message()));
    // Rounded down to whole seconds, since a finer time would print a fraction after the seconds.
    // Two copies within one second therefore share a stem, and the second becomes "<stem>.2".
    const std::string stem = fmt::format("{}.{:%Y%m%d-%H%M%S}", _saveFile->Path().filename().string(),
                                         std::chrono::floor<std::chrono::seconds>(when));
    std::filesystem::path target = folder / stem;
    for (int n = 2; _fileSystem->Exists(target); ++n) target = folder / fmt::format("{}.{}", stem, n);
    try {
        _fileSystem->Write(target, _fileSystem->Read(_saveFile->Path()));
        _fileSystem->Flush(target);
    } catch (...) {
        // A half-made copy is removed, and a failure to remove it is swallowed so that the caller
        // sees the original error.
        try {
            _fileSystem->Remove(target);
        } catch (const FileSystemError&) {
        }
        throw;
    }
    return target;
}

std::optional<std::string> SaveManagerBehaviour::ReadUserJson() {
    _unreadableSave.clear();
    if (!_saveFile) return std::nullopt;
    _saveFile->RemoveStaleTemporaries();
    try {
        _saveFile->RestoreBackup();
    } catch (const FileSystemError&) {
        // Reading falls back to the backup itself.
    }
    auto result = _saveFile->ReadString(Define::UserData::MustBeNotRename::JsonKey);
    // Done before the status is examined, because a backup that was read can still lack the player
    // entry. The backup is then already in the save's place when ReportUnusableSave copies that
    // file aside.
    if (result.fromBackup) KeepDamagedReadBackup(result.problem);
    switch (result.status) {
        case eSaveReadStatus::Missing:
            return std::nullopt;
        case eSaveReadStatus::Unreadable:
            // Reported by the boot, which stops there; nothing is written over it.
            _unreadableSave = result.problem;
            return std::nullopt;
        case eSaveReadStatus::Damaged:
            ReportUnusableSave(result.problem, true);
            return std::nullopt;
        case eSaveReadStatus::NoEntry:
            ReportUnusableSave("holds no player data", false);
            return std::nullopt;
        case eSaveReadStatus::Ok:
            break;
    }
    // An entry that is present but empty is treated like a missing one.
    if (result.value.empty()) {
        ReportUnusableSave("holds no player data", false);
        return std::nullopt;
    }
    return std::move(result.value);
}

void SaveManagerBehaviour::KeepDamagedReadBackup(const std::string& problem) {
    auto& log = WorldLog();
    try {
        // The damaged file has to move first: RestoreBackup does nothing while a file still has
        // the save's name.
        const auto kept = _saveFile->SetAside();
        _saveFile->RestoreBackup();
        log.Error(
            fmt::format("[SAVE_LOAD] The save file {} {}; it is kept as {} and the game goes on from its "
                        "backup {}",
                        _saveFile->Path().string(), problem, kept.string(), _saveFile->BackupPath().string()));
    } catch (const FileSystemError& e) {
        // Both stay where they are; the next write sets the damaged file aside and keeps the backup until it
        // has replaced the save.
        log.Error(fmt::format("[SAVE_LOAD] The save file {} {}; the game goes on from its backup {} ({})",
                              _saveFile->Path().string(), problem, _saveFile->BackupPath().string(), e.what()));
    }
}

// `unreadable` is passed as true for a Damaged save, which is moved away; a save with status
// Unreadable never gets here and stays untouched.
void SaveManagerBehaviour::ReportUnusableSave(const std::string& reason, bool unreadable) {
    auto& log = WorldLog();
    try {
        const auto kept = unreadable ? _saveFile->SetAside() : _saveFile->CopyAside();
        log.Error(fmt::format("[SAVE_LOAD] The save file {} {}; it is kept as {} and a new player starts",
                              _saveFile->Path().string(), reason, kept.string()));
        // Posted only once the file has been kept, because the text tells the player that a copy
        // exists; if keeping it fails, the log alone records it.
        PlayerNotices::Of(GetWorld()).Post(kSetAsideNotice, kSetAsideText, kSetAsideSeconds);
    } catch (const FileSystemError& e) {
        log.Error(fmt::format("[SAVE_LOAD] The save file {} {}; a new player starts ({})", _saveFile->Path().string(),
                              reason, e.what()));
    }
}

engine::Log& SaveManagerBehaviour::WorldLog() const { return GetWorld().GetLog(); }

void SaveManagerBehaviour::ReportError(const std::string& what) {
    WorldLog().Error(fmt::format("[SAVE_ERROR] {}", what));
}

}  // namespace userdata
