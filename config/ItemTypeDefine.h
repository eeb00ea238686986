#pragma once
// One row of a level's character table: the character written in layout cells and target fields (one UTF-16
// code unit) and the item type it stands for.
#include "config/MergeItemType.h"

class ItemTypeDefine {
public:
    ItemTypeDefine(char16_t character, eMergeItemType type) : settingChar(character), itemType(type) {}

    eMergeItemType ItemType() const { return itemType; }
    bool Is(char16_t cKey) const { return settingChar == cKey; }

    char16_t settingChar;
    eMergeItemType itemType;
};
