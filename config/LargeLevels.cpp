/*
 * Joins a level's header and stages, passing header questions on and answering null, false or a
 * default when there is no header. Stage positions live in the header, apart from the stage list,
 * so adding a stage does not add its placement. Stages are shared pointers, and a null entry keeps
 * its index.
 */
#include "config/LargeLevels.h"

#include <utility>

std::optional<std::string> LargeLevels::SceneFileRef() const {
    return largeLevelHeader ? largeLevelHeader->SceneFileRef() : std::nullopt;
}

std::shared_ptr<SmallLevel> LargeLevels::GetSmallLevelData(int smallLvIndex) const {
    // A null result means either an index outside the list or a null entry at that index.
    if (smallLvIndex < 0 || smallLvIndex >= SmallLevelLength()) return nullptr;
    return smallLevels[static_cast<size_t>(smallLvIndex)];
}

std::optional<std::string> LargeLevels::GetSceneName() const {
    if (!largeLevelHeader) return std::nullopt;
    return largeLevelHeader->GetSceneName();
}

bool LargeLevels::GetItemTypeFromLayoutString(char16_t typeChar, eMergeItemType& itemType) const {
    // Set here as well because the early return below never reaches TryGetValue.
    itemType = eMergeItemType::Undefined;
    if (!largeLevelHeader) return false;
    return largeLevelHeader->TryGetValue(typeChar, itemType, eMergeItemType::Undefined);
}

void LargeLevels::ValidationSmallLv(engine::Log& log, int largeLv) const {
    for (size_t j = 0; j < smallLevels.size(); ++j) {
        // Null stages are skipped but still counted, so the index passed to the checks is the
        // position in the full list.
        if (!smallLevels[j]) continue;
        smallLevels[j]->ValidationSeparatedText(log, largeLv, static_cast<int>(j));
        smallLevels[j]->ValidationRescueTargetText(log, largeLv, static_cast<int>(j));
    }
}

LargeLevels& LargeLevels::SetLargeLevelHeader(std::shared_ptr<LargeLevelHeader> header) {
    largeLevelHeader = std::move(header);
    return *this;
}

LargeLevels& LargeLevels::AddSmallLevel(std::shared_ptr<SmallLevel> smallLevel) {
    smallLevels.push_back(std::move(smallLevel));
    return *this;
}

bool LargeLevels::SetSceneName(std::string name) {
    if (!largeLevelHeader) return false;
    largeLevelHeader->SetSceneName(std::move(name));
    return true;
}

LargeLevels& LargeLevels::AddSmallLevelPositions(SmallLvPositions smallLvPositions) {
    if (largeLevelHeader) largeLevelHeader->AddSmallLevelPositions(smallLvPositions);
    return *this;
}
