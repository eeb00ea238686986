#pragma once
// `--level N --stage S`: the run starts at a chosen level and stage, as if the player had got there. The player's
// save moves there (progress, tokens and rank stay as they are); a save that cannot be read is left alone.
#include <filesystem>
#include <optional>
#include <string>

#include "config/LevelDesignData.h"

namespace app {

struct StartingPoint {
    int level = 1;  // from 1, as the game shows levels
    int stage = 1;  // from 1
};

// Checks the level and stage against the level design the run plays and writes them into the save in `dataDir`.
// Answers the one line to show when it cannot.
std::optional<std::string> MoveSaveTo(const StartingPoint& start, const std::filesystem::path& dataDir,
                                      const LevelDesignData& design);

}  // namespace app
