/*
 * Looks up a level's character table and placement values, and holds the chainable setters that
 * fill them. Table lookup scans in order, so the earlier of two rows with the same character wins.
 * The per-stage getters share StagePositions and turn its null into the zero vector, and the
 * level-wide ones do likewise for absent settings. A zero result can therefore mean either a
 * configured zero or no configuration.
 */
#include "config/LargeLevelHeader.h"

LargeLevelHeader::LargeLevelHeader() { itemTypeDefines.reserve(8); }

bool LargeLevelHeader::TryGetValue(char16_t cKey, eMergeItemType& itemType, eMergeItemType defValue) const {
    // Set before the search, so the output holds the default even when the caller ignores the
    // result.
    itemType = defValue;
    for (const auto& row : itemTypeDefines) {
        if (row && row->Is(cKey)) {
            itemType = row->ItemType();
            return true;
        }
    }
    return false;
}

const SmallLvPositions* LargeLevelHeader::StagePositions(int smallLv) const {
    // The sign is tested before the cast to an unsigned size. With two entries, 0 and 1 are found
    // while -1 and 2 give null.
    if (smallLv < 0 || static_cast<size_t>(smallLv) >= smallLvPositions.size()) return nullptr;
    // This points into the vector, so it must not be kept across AddSmallLevelPositions, which may
    // move the elements.
    return &smallLvPositions[static_cast<size_t>(smallLv)];
}

glm::vec3 LargeLevelHeader::GetStageOffsetPosition(int smallLv) const {
    const SmallLvPositions* p = StagePositions(smallLv);
    return p ? p->StageOffsetPosition() : glm::vec3(0);
}

glm::vec3 LargeLevelHeader::GetCameraOffsetPosition(int smallLv) const {
    const SmallLvPositions* p = StagePositions(smallLv);
    return p ? p->CameraWorldPosition() : glm::vec3(0);
}

glm::vec3 LargeLevelHeader::GetBackgroundOffsetPosition(int smallLv) const {
    const SmallLvPositions* p = StagePositions(smallLv);
    return p ? p->BackgroundOffsetPosition() : glm::vec3(0);
}

glm::vec3 LargeLevelHeader::GetCharacterOffset() const {
    return lvPositionSettings ? lvPositionSettings->CharacterOffset() : glm::vec3(0);
}

glm::vec3 LargeLevelHeader::GetCharacterMargin() const {
    return lvPositionSettings ? lvPositionSettings->CharacterMargin() : glm::vec3(0);
}

glm::vec3 LargeLevelHeader::GetBuildingZeroOffset() const {
    return lvPositionSettings ? lvPositionSettings->BuildingZeroOffset() : glm::vec3(0);
}

glm::vec3 LargeLevelHeader::GetBuildingZeroRotation() const {
    return lvPositionSettings ? lvPositionSettings->BuildingZeroRotation() : glm::vec3(0);
}

LargeLevelHeader& LargeLevelHeader::SetSceneFileRef(std::optional<std::string> sceneName) {
    sceneFileRef = std::move(sceneName);
    return *this;
}

LargeLevelHeader& LargeLevelHeader::SetSceneName(std::string name) {
    sceneFileName = std::move(name);
    return *this;
}

LargeLevelHeader& LargeLevelHeader::AddItemTypes(const ItemTypeMap& inputLinkItem) {
    // Rows are appended to those already present; a repeated character stays in the table but is
    // hidden by its earlier row.
    for (const auto& [character, type] : inputLinkItem) itemTypeDefines.emplace_back(ItemTypeDefine(character, type));
    return *this;
}

LargeLevelHeader& LargeLevelHeader::SetLvPositionSettings(LvPositionSettings settings) {
    // Replaces the whole set of values, not single fields.
    lvPositionSettings = settings;
    return *this;
}

LargeLevelHeader& LargeLevelHeader::AddSmallLevelPositions(SmallLvPositions positions) {
    smallLvPositions.push_back(positions);
    return *this;
}
