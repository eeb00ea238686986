#pragma once
// The level sources designers edit: a folder per level, in play order by folder name, each holding level.json
// (scene, character table, placement values) and the texts of its stages, stage1.tsv and stage1.targets.tsv,
// stage2.tsv ... numbered from 1 without gaps.
// A stage file's last line end is not a row; every row has the same number of cells. A stage's camera and
// background follow from its place (stage N from 0 stands at x = 10 N) and may be left out. The scene must be
// one the game has.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/LevelDesignData.h"

namespace levels {

// How far apart the stages of a level stand along x.
inline constexpr int kStageSpacing = 10;

struct LevelSources {
    LevelDesignData design;
    // The folder of each level, in play order.
    std::vector<std::filesystem::path> folders;
};

// The design the folders describe, built through the authoring interface, for a game whose level scenes are
// `scenes`. Raises ToolError naming the file (FILE:ROW:COLUMN where a row and column say where) and, inside
// level.json, the JSON location of the first fault.
LevelSources ReadLevelSources(const std::filesystem::path& sourceDir, const std::set<std::string>& scenes);

}  // namespace levels
