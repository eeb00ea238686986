#pragma once
// The level design asset ("LvData/LevelConfig"): every level with its stages, and every question the game asks
// about them. Level and stage indices are 0-based; x is the column, y the row. Missing data (an index out of
// range, a null level or stage, no header) answers a neutral value without logging.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemConfig.h"
#include "config/ItemData.h"
#include "config/JsonFormatError.h"
#include "config/LargeLevels.h"
#include "config/LinkLogicType.h"
#include "config/MergeItemType.h"
#include "config/SmallLevel.h"

namespace engine {
class Log;
class Resources;
}  // namespace engine

class LevelDesignData {
public:
    // What stands in one grid cell; (Undefined, 0, null) for no item.
    struct CellItem {
        eMergeItemType itemType = eMergeItemType::Undefined;
        uint8_t grade = 0;
        std::shared_ptr<const ItemData> itemData;
    };
    // What one rescue target asks for.
    struct RescueItem {
        eMergeItemType itemType = eMergeItemType::Undefined;
        int32_t grade = 0;
        eLinkLogicType logicType = eLinkLogicType::DontUse;
        bool operator==(const RescueItem&) const = default;
    };

    LevelDesignData();

    std::vector<std::shared_ptr<LargeLevels>> levels;

    int GetAllLargeLvLength() const { return static_cast<int>(levels.size()); }
    int GetLvLength() const { return static_cast<int>(levels.size()); }
    // Empty past the last level; null for a null level or a level without a header.
    std::optional<std::string> GetSceneName(int index) const;
    int GetStageLength(int lv) const;
    std::shared_ptr<SmallLevel> GetSmallLevelData(int lv, int smallLv) const;
    // (columns, rows); (0, 0) for a missing stage or a grid of fewer than two cells.
    glm::ivec2 GetStageSize(int lv, int stage) const;
    std::u16string GetLayoutString(int lv, int stage, int x, int y) const;
    // Null for a missing stage; valid until the stage's target text changes.
    const std::vector<std::u16string>* GetRescueTargetStringArray(int lv, int stage) const;

    std::shared_ptr<const ItemData> GetItemDataFromLayoutString(const ItemConfig* itemConfig, int lv,
                                                                std::u16string_view layoutString) const;
    // The 0-based grade of a cell: the text after the type character is the 1-based grade.
    static uint8_t GetGradeFromLayoutString(std::u16string_view layoutString);
    static eLinkLogicType GetLogicTypeFromItemData(const ItemData* itemData, int grade);
    CellItem GetItemData(const ItemConfig* itemConfig, int lv, int smallLv, int x, int y) const;
    // One entry per target field that names a configured type, in order; null for a missing stage.
    // Not re-entrant: it shares a work list across calls.
    std::optional<std::vector<RescueItem>> GetRescueItems(const ItemConfig* itemConfig, int lv, int smallLv) const;

    glm::vec3 GetStageOffsetPosition(int lv, int smallLv) const;
    glm::vec3 GetCameraOffsetPosition(int lv, int smallLv) const;
    glm::vec3 GetBackgroundOffset(int lv, int smallLv) const;
    glm::vec3 GetCharacterOffset(int lv) const;
    glm::vec3 GetCharacterMargin(int lv) const;
    glm::vec3 GetBuildingZeroOffset(int lv) const;
    glm::vec3 GetBuildingZeroRotation(int lv) const;

    // Authoring.
    LevelDesignData& SetLevels(std::vector<std::shared_ptr<LargeLevels>> levelDataArray);
    // Logs what a designer must fix; changes nothing.
    void Validation(engine::Log& log) const;

    // What keeps the design from being played, each fault with its place: no levels, a level that is null or has
    // no stages, a stage that is null, a level that names no scene to be shown in.
    std::vector<config::JsonFormatError> PlayProblems() const;

    // FromJson and FromText raise JsonFormatError naming where the data is wrong.
    static LevelDesignData FromJson(const nlohmann::json& json);
    static LevelDesignData FromText(std::string_view text);
    nlohmann::json ToJson() const;

    // For engine::Resources::Load: null when there is no such asset; a malformed file, or one that cannot be
    // played (PlayProblems), is logged once with the file and the fault, and answers a design without levels.
    static std::shared_ptr<LevelDesignData> LoadResource(engine::Resources& resources, const std::string& path);

private:
    const LargeLevels* Level(int lv) const;
    const LargeLevelHeader* Header(int lv) const;

    mutable std::vector<RescueItem> _listTemp;
};
