#pragma once
// One item type of the item configuration: its grades (index = 0-based grade) and whether it fails a stage
// when thrown at the rescue area.
#include <cstdint>
#include <string>
#include <vector>

#include "config/ItemLinkData.h"
#include "config/MergeItemType.h"

struct ItemData {
    std::string dataName;  // authoring label only
    eMergeItemType itemType = eMergeItemType::Undefined;
    std::vector<ItemLinkData> gradeData;
    bool isFailedItem = false;
    uint8_t failedMinGrade = 0;  // lowest 0-based grade that fails
    float scale4X4 = 1;          // authoring value only
};
