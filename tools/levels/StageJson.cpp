/*
 * Describes one stage twice over: the raw cell texts as the layout holds them, and the items and
 * rescue targets the design resolves from them with the item configuration. Comparing the two
 * shows how a text was read. Members keep the order written here.
 */
#include "tools/levels/StageJson.h"

#include <string>

#include "config/Utf16Text.h"

namespace levels {

nlohmann::ordered_json StageJson(const LevelDesignData& design, const ItemConfig& items, int lv, int stage) {
    using Json = nlohmann::ordered_json;
    const glm::ivec2 size = design.GetStageSize(lv, stage);
    Json cells = Json::array();
    for (const auto& row : design.GetSmallLevelData(lv, stage)->Layout()) {
        Json line = Json::array();
        for (const std::u16string& cell : row) line.push_back(config::Utf16ToUtf8(cell));
        cells.push_back(std::move(line));
    }
    Json placed = Json::array();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const LevelDesignData::CellItem item = design.GetItemData(&items, lv, stage, x, y);
            // A cell that stands for no item still appears among the cells but gets no entry here.
            if (item.itemType == eMergeItemType::Undefined) continue;
            // Positions and grades are shifted to count from 1: x 0, y 2, grade 0 is written as 1,
            // 3 and 1.
            placed.push_back(Json{{"x", x + 1},
                                  {"y", y + 1},
                                  {"type", std::string(config::MergeItemTypeName(item.itemType))},
                                  {"grade", item.grade + 1}});
        }
    }
    Json targets = Json::array();
    // Without a rescue list the targets stay an empty array, so the member is present either way.
    if (const auto rescue = design.GetRescueItems(&items, lv, stage))
        for (const LevelDesignData::RescueItem& target : *rescue)
            targets.push_back(Json{{"type", std::string(config::MergeItemTypeName(target.itemType))},
                                   {"grade", target.grade + 1},
                                   {"logic", std::string(config::LinkLogicTypeName(target.logicType))}});
    const std::optional<std::string> scene = design.GetSceneName(lv);
    return Json{{"size", Json::array({size.x, size.y})},
                {"cells", std::move(cells)},
                {"items", std::move(placed)},
                {"targets", std::move(targets)},
                {"scene", scene ? Json(*scene) : Json(nullptr)}};
}

}  // namespace levels
