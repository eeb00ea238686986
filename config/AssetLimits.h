#pragma once
// What a level design must keep to be played at full speed and shown whole: the loader refuses anything
// larger, with the place it breaks the limit.
#include <cstddef>

namespace config {

struct AssetLimits {
    static constexpr size_t kMaxLevels = 1000;
    // The shipped levels have at most 4; the camera pans along them one by one.
    static constexpr size_t kMaxStagesPerLevel = 16;
    // The grid the screen lays out at full size; the busiest shipped stage fills it.
    static constexpr size_t kMaxGridColumns = 6;
    static constexpr size_t kMaxGridRows = 6;
    // A stage's rescue targets, and a level's character table.
    static constexpr size_t kMaxTargets = 16;
    static constexpr size_t kMaxCharacters = 64;
    // Layout and target texts, scene names and every other text, in UTF-16 code units.
    static constexpr size_t kMaxTextLength = 1024;
    static constexpr size_t kMaxNameLength = 128;
    // Grades are written 1-based; an item's 0-based grade is an 8-bit value.
    static constexpr int kMaxWrittenGrade = 256;
    // Entries of the item configuration: one per item type, and each type's grades.
    static constexpr size_t kMaxItemTypes = 256;
    static constexpr size_t kMaxGrades = 256;
};

}  // namespace config
