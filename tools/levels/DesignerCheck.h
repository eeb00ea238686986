#pragma once
// The checks a level designer runs on a built level design: the design's own validation, then what would
// silently go wrong in play, a stage that cannot be won among it. Every finding is one line naming level and stage
// (1-based, as the stage files are numbered) and, for a layout cell, its row and column (1-based, as a spreadsheet
// counts them).
#include <string>
#include <vector>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"

namespace levels {

// The findings, in level and stage order; the validation's lines come first, exactly as it writes them.
std::vector<std::string> CheckDesign(const LevelDesignData& design, const ItemConfig& items);

}  // namespace levels
