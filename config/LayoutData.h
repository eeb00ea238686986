#pragma once
// The identity of one grid item or rescue target: type, 0-based grade, top grade, and whether its cell has
// been emptied. Holders keep their own Clone().
#include <cstdint>

#include "config/MergeItemType.h"

class LayoutData {
public:
    LayoutData() = default;
    LayoutData(eMergeItemType type, uint8_t currentGrade, uint8_t topGrade)
        : targetItem(type), grade(currentGrade), maxGrade(topGrade) {}

    eMergeItemType targetItem = eMergeItemType::Undefined;
    uint8_t grade = 0;
    uint8_t maxGrade = 0;

    bool IsEmpty() const { return _isEmpty; }
    void SetIsEmpty(bool empty) { _isEmpty = empty; }
    void SetEmptyFlag() { _isEmpty = true; }

    // Same type and grade; the top grade never below the grade; not empty (the flag belongs to the cell).
    LayoutData Clone() const;

private:
    bool _isEmpty = false;
};
