/*
 * Moves the player in the save file to a chosen level and stage, after checking both against the
 * level design. The player is read, given the new position and written back whole, so the other
 * values stay as read. A refusal comes back as text, and an empty optional means the save was
 * written.
 */
#include "app/StartingPoint.h"

#include <memory>

#include "common/DefineUserData.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"
#include "userdata/User.h"

namespace app {

namespace fs = std::filesystem;

std::optional<std::string> MoveSaveTo(const StartingPoint& start, const fs::path& dataDir,
                                      const LevelDesignData& design) {
    if (start.level > design.GetLvLength())
        return "--level: there is no level " + std::to_string(start.level) + "; the game has " +
               std::to_string(design.GetLvLength());
    // Levels and stages count from 1 in StartingPoint but from 0 here and in the save: level 3
    // stage 2 looks up index 2 and stores 2 and 1. The level check above keeps this index within
    // the design.
    const int stages = design.GetStageLength(start.level - 1);
    if (start.stage > stages)
        return "--stage: level " + std::to_string(start.level) + " has no stage " + std::to_string(start.stage) +
               "; it has " + std::to_string(stages);

    std::error_code ec;
    const auto& settings = Define::SaveFileSettings::User();
    fs::create_directories(dataDir, ec);
    userdata::SaveFile save(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path, settings.password);
    const auto read = save.ReadString(Define::UserData::MustBeNotRename::JsonKey);
    userdata::User user;
    if (read.status == userdata::eSaveReadStatus::Ok) {
        std::string error;
        if (!user.FromJson(read.value, error))
            return "--level: the save file " + (dataDir / settings.path).string() +
                   " holds a player the game cannot read; it is left as it is";
    } else if (read.status == userdata::eSaveReadStatus::Missing || read.status == userdata::eSaveReadStatus::NoEntry) {
        user.Migration();
    } else {
        // Returning here keeps WriteString from replacing a file whose content could not be read.
        return "--level: the save file " + (dataDir / settings.path).string() +
               " cannot be read; it is left as it is (start once without --level and the game keeps it aside)";
    }
    user.SetGameLevel(start.level - 1);
    user.SetGameStage(start.stage - 1);
    try {
        save.WriteString(Define::UserData::MustBeNotRename::JsonKey, user.ToJson());
    } catch (const std::exception& e) {
        return "--level: the save file cannot be written: " + std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace app
