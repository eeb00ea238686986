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

// Owns the player's save file: writes the registered player on request and when the app is paused or quits,
// and reads it back at boot. Nothing is written before the boot flow marks the app initialized, so a pause
// during start-up never stores a half-made player. A failed write is logged and leaves the previous save.
class SaveManagerBehaviour : public engine::ComponentT<SaveManagerBehaviour> {
public:
    void SetActiveInitializedApp() { _isInitializedApp = true; }
    // The player every write serializes; it must also be an IJsonRecord to be stored.
    SaveManagerBehaviour& RegisterTargetUserData(std::shared_ptr<IUserData> targetUserData);
    // Where the save file is kept: the real disk unless a caller puts another in place.
    SaveManagerBehaviour& AttachFileSystem(std::shared_ptr<IFileSystem> fileSystem);

    // Writes everything pending (today, the player). Safe to call at any time, also from inside a write.
    void FlushAllBuffer();
    // Writes the player now, initialized or not.
    void FlushUserData();
    // Writes the player as it stands in memory, then copies that save file into the data folder's
    // "previous-players" folder under a name dated `when` (UTC); a name already taken gets a number, so no
    // earlier copy is ever overwritten. Answers the copy's path, or nothing when there is no player and no save
    // file to keep. Raises FileSystemError when the write or the copy fails; a half-made copy is removed.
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
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Log& WorldLog() const;
    std::optional<std::string> ReadUserJson();
    // The save was damaged and its backup read: the damaged file is kept aside and the backup put in its place.
    void KeepDamagedReadBackup(const std::string& problem);
    // Keeps the file's bytes at the unreadable path: moved when the file cannot be read at all, copied when
    // only its player entry is unusable, so that a write still carries the file's other members over.
    void ReportUnusableSave(const std::string& reason, bool unreadable);
    void ReportError(const std::string& what);

    bool _isInitializedApp = false;
    bool _isWriting = false;
    std::string _unreadableSave;
    std::shared_ptr<IUserData> _userDataBuffer;
    std::shared_ptr<IFileSystem> _fileSystem;
    // None while the world keeps no data directory.
    std::optional<SaveFile> _saveFile;
};

}  // namespace userdata
