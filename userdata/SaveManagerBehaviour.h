#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "userdata/FileSystem.h"
#include "userdata/IJsonRecord.h"
#include "userdata/IUserData.h"
#include "userdata/SaveFile.h"

namespace userdata {

// Owns the player's save file: writes the registered player on request, when the app is paused or quits, and at
// the end of every frame in which the player changed (a stage cleared, a level won, a try counted), and reads it
// back at boot. Nothing is written before the boot flow marks the app initialized, so a pause during start-up
// never stores a half-made player. A failed write is logged, leaves the previous save and puts a notice on the
// screen until a later write works; it is tried again at the next save point, not every frame.
class SaveManagerBehaviour : public engine::ComponentT<SaveManagerBehaviour> {
public:
    // The keys of its notices (common/PlayerNotices.h).
    static constexpr const char* kWriteFailedNotice = "save";
    static constexpr const char* kSetAsideNotice = "save-set-aside";
    static constexpr const char* kSetAsideText = "Your save could not be read; a copy was kept";
    // How long the set-aside notice stays, in unscaled seconds: long enough to be read once the first screen
    // shows.
    static constexpr double kSetAsideSeconds = 10.0;
    // What the player reads when progress could not be saved for `cause` ("No space left on device"); a host that
    // keeps the data folder elsewhere (the browser's storage) tells its own failures in the same words.
    static std::string WriteFailedText(const std::string& cause);

    void SetActiveInitializedApp() { _isInitializedApp = true; }
    // The player every write serializes; it must also be an IJsonRecord to be stored.
    SaveManagerBehaviour& RegisterTargetUserData(std::shared_ptr<IUserData> targetUserData);
    // Where the save file is kept: the real disk unless a caller puts another in place.
    SaveManagerBehaviour& AttachFileSystem(std::shared_ptr<IFileSystem> fileSystem);

    // Writes everything pending (today, the player). Safe to call at any time, also from inside a write.
    void FlushAllBuffer();
    // Writes the player now, initialized or not.
    void FlushUserData();
    // Writes the player, then copies the save file into the data folder's "previous-players" folder under a name
    // dated `when` (UTC); a name already taken gets a number, so no earlier copy is ever overwritten. Answers the
    // copy's path, or nothing when there is no save file to keep. Raises FileSystemError when the player cannot
    // be written first or the copy fails.
    std::optional<std::filesystem::path> KeepSaveAside(std::chrono::system_clock::time_point when);

    // Why the save file could not be read at the last load (it is there, but cannot be opened or read), or
    // empty. Such a save is left untouched and nothing is written over it.
    const std::string& UnreadableSave() const { return _unreadableSave; }

    // A new T built from the saved player, or null when there is nothing usable. A save that was read but is
    // damaged is logged and set aside, so that the new player's first save does not destroy it; its backup, when
    // sound, is read instead. A save that cannot be read at all is reported by UnreadableSave().
    template <StorableRecord T>
    std::shared_ptr<T> LoadUserData() {
        try {
            const auto json = ReadUserJson();
            if (!json) return nullptr;
            auto data = std::make_shared<T>();
            std::string error;
            bool read = false;
            if constexpr (requires { data->FromJson(*json, error); })
                read = data->FromJson(*json, error);
            else
                read = data->FromJson(*json);
            if (!read) {
                ReportUnusableSave("holds malformed player data" + (error.empty() ? "" : " (" + error + ")"), false);
                return nullptr;
            }
            if constexpr (requires { data->AttachLog(WorldLog()); }) data->AttachLog(WorldLog());
            return data;
        } catch (const std::exception& e) {
            ReportError(e.what());
            return nullptr;
        }
    }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void WriteFailed(std::string json, const std::string& what);
    // The registered player as a write would store it; none when there is no player to store.
    std::optional<std::string> PlayerJson() const;
    engine::Log& WorldLog() const;
    std::optional<std::string> ReadUserJson();
    // The save was damaged and its backup read: the damaged file is kept aside and the backup put in its place.
    void KeepDamagedReadBackup(const std::string& problem);
    // Keeps the file's bytes at the unreadable path: moved when the file cannot be read at all, copied when
    // only its player entry is unusable, so that a write still carries the file's other members over.
    void ReportUnusableSave(const std::string& reason, bool unreadable);
    void ReportError(const std::string& what);

    bool _isInitializedApp = false;
    // The player JSON the disk holds as this run last wrote it, and the one a write failed to store.
    std::string _writtenJson;
    std::optional<std::string> _failedJson;
    bool _isWriting = false;
    std::string _unreadableSave;
    std::shared_ptr<IUserData> _userDataBuffer;
    std::shared_ptr<IFileSystem> _fileSystem;
    // None while the world keeps no data directory.
    std::optional<SaveFile> _saveFile;
};

}  // namespace userdata
