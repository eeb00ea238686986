#pragma once
// The header of a level: its scene, its character table and its placement values.
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/ItemTypeDefine.h"
#include "config/LvPositionSettings.h"
#include "config/MergeItemType.h"
#include "config/SmallLvPositions.h"

class LargeLevelHeader {
public:
    // Character-to-type pairs in table order.
    using ItemTypeMap = std::vector<std::pair<char16_t, eMergeItemType>>;

    LargeLevelHeader();

    // The authoring link to the level's scene by the scene's name; null when nothing is linked.
    std::optional<std::string> sceneFileRef;
    std::string sceneFileName;
    // A null row is skipped by lookups.
    std::vector<std::optional<ItemTypeDefine>> itemTypeDefines;
    std::optional<LvPositionSettings> lvPositionSettings;
    std::vector<SmallLvPositions> smallLvPositions;

    const std::optional<std::string>& SceneFileRef() const { return sceneFileRef; }
    const std::string& GetSceneName() const { return sceneFileName; }
    // The first row with the character; itemType is defValue when none matches.
    bool TryGetValue(char16_t cKey, eMergeItemType& itemType, eMergeItemType defValue) const;

    // Per-stage values; the zero vector for a stage without placement values.
    glm::vec3 GetStageOffsetPosition(int smallLv) const;
    glm::vec3 GetCameraOffsetPosition(int smallLv) const;
    glm::vec3 GetBackgroundOffsetPosition(int smallLv) const;
    // Level-wide values; the zero vector without placement values.
    glm::vec3 GetCharacterOffset() const;
    glm::vec3 GetCharacterMargin() const;
    glm::vec3 GetBuildingZeroOffset() const;
    glm::vec3 GetBuildingZeroRotation() const;

    // Authoring.
    LargeLevelHeader& SetSceneFileRef(std::optional<std::string> sceneName);
    LargeLevelHeader& SetSceneName(std::string name);
    LargeLevelHeader& AddItemTypes(const ItemTypeMap& inputLinkItem);
    LargeLevelHeader& SetLvPositionSettings(LvPositionSettings settings);
    LargeLevelHeader& AddSmallLevelPositions(SmallLvPositions positions);

private:
    const SmallLvPositions* StagePositions(int smallLv) const;
};
