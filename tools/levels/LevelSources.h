#pragma once
// The level sources designers edit: a folder per level, in play order by folder name, each holding level.json
// (scene, character table, placement values) and the texts of its stages, stage1.tsv and stage1.targets.tsv,
// stage2.tsv ... numbered from 1 without gaps.
#include <filesystem>

#include "config/LevelDesignData.h"

namespace levels {

// The design the folders describe, built through the authoring interface. Raises ToolError naming the file
// and, inside level.json, the JSON location of the first fault.
LevelDesignData ReadLevelSources(const std::filesystem::path& sourceDir);

}  // namespace levels
