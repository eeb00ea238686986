#pragma once
// A small level design for tests that play the whole game on it: one level with the shipped first level's scene
// and header and stages of the test's own, written where an asset folder keeps it (LvData/LevelConfig.json).
#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// One stage as the stage files hold it: the layout text and the target text. Ships are "A", sharks "S".
struct DesignStage {
    std::string layout;
    std::string targets;
};

// Writes the one-level design into assetRoot; the game plays it with assetRoot as its asset folder.
void WriteOneLevelDesign(const std::filesystem::path& assetRoot, const std::vector<DesignStage>& stages);

}  // namespace testkit
