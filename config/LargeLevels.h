#pragma once
// One level: its header and its stages in play order.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/LargeLevelHeader.h"
#include "config/MergeItemType.h"
#include "config/SmallLevel.h"
#include "config/SmallLvPositions.h"

namespace engine {
class Log;
}

class LargeLevels {
public:
    std::shared_ptr<LargeLevelHeader> largeLevelHeader;
    // A null stage is skipped by the checks and answers as a missing stage.
    std::vector<std::shared_ptr<SmallLevel>> smallLevels;

    int SmallLevelLength() const { return static_cast<int>(smallLevels.size()); }
    // Null without a header or without a linked scene.
    std::optional<std::string> SceneFileRef() const;
    std::shared_ptr<SmallLevel> GetSmallLevelData(int smallLvIndex) const;
    // Null without a header.
    std::optional<std::string> GetSceneName() const;
    const std::shared_ptr<LargeLevelHeader>& GetHeaderData() const { return largeLevelHeader; }
    // itemType is Undefined when the character is not in the table or there is no header.
    bool GetItemTypeFromLayoutString(char16_t typeChar, eMergeItemType& itemType) const;
    void ValidationSmallLv(engine::Log& log, int largeLv) const;

    // Authoring.
    LargeLevels& SetLargeLevelHeader(std::shared_ptr<LargeLevelHeader> header);
    LargeLevels& AddSmallLevel(std::shared_ptr<SmallLevel> smallLevel);
    // False, changing nothing, without a header.
    bool SetSceneName(std::string name);
    // Nothing without a header.
    LargeLevels& AddSmallLevelPositions(SmallLvPositions smallLvPositions);
};
