/*
 * Makes a small playable design by taking the shipped first level as a template, so its header
 * stays in step with the real data, and replacing its stages.
 */
#include "tests/testkit/DesignFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/testkit/Files.h"
#include "tests/testkit/Harness.h"

namespace testkit {

// The positions are only trimmed from the end, never added, so pass no more stages than the
// shipped level has positions.
void WriteOneLevelDesign(const std::filesystem::path& assetRoot, const std::vector<DesignStage>& stages) {
    nlohmann::json level =
        nlohmann::json::parse(ReadFile(SourceDir() / "content/assets/LvData/LevelConfig.json"))["levels"][0];
    nlohmann::json& header = level["largeLevelHeader"];
    // Added to the shipped item types so that stage texts can use S.
    header["itemTypeDefines"].push_back({{"itemType", "Shark"}, {"settingChar", "S"}});
    // One camera, offset and background place per stage, as many as the shipped level has.
    nlohmann::json& positions = header["smallLvPositions"];
    while (positions.size() > stages.size()) positions.erase(positions.size() - 1);
    level["smallLevels"] = nlohmann::json::array();
    for (const DesignStage& stage : stages)
        level["smallLevels"].push_back({{"layoutText", stage.layout}, {"targetItemText", stage.targets}});
    // The stream below does not create folders itself.
    std::filesystem::create_directories(assetRoot / "LvData");
    std::ofstream(assetRoot / "LvData/LevelConfig.json", std::ios::binary)
        << nlohmann::json{{"levels", nlohmann::json::array({level})}}.dump();
}

}  // namespace testkit
