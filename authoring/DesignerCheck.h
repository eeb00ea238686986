#pragma once
// The checks a level designer runs on a level design: the design's own validation, then what would silently go
// wrong in play, a stage that cannot be won among it. Every finding is one line that says where: by level, stage,
// row and column (all counted from 1) in a built asset, or as FILE:ROW:COLUMN in the level sources, where an editor
// jumps to it.
#include <filesystem>
#include <string>
#include <vector>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"

namespace levels {

// A stage's rescue characters stand in one row in front of its background, one at each of its anchors.
inline constexpr int kRescueRowCapacity = 4;

// Says where a finding is; indices from 0, as the design holds them.
class FindingPlace {
public:
    virtual ~FindingPlace() = default;
    virtual std::string Stage(int lv, int stage) const = 0;
    virtual std::string Cell(int lv, int stage, int row, int column) const = 0;
    virtual std::string Target(int lv, int stage, int target) const = 0;
    // The character at `offset` (UTF-16 code units) of the stage's target text.
    virtual std::string TargetText(int lv, int stage, size_t offset) const = 0;
};

// In a built asset: "level 1 stage 2", "... row 3 column 1", "... target 2".
class AssetPlace final : public FindingPlace {
public:
    std::string Stage(int lv, int stage) const override;
    std::string Cell(int lv, int stage, int row, int column) const override;
    std::string Target(int lv, int stage, int target) const override;
    std::string TargetText(int lv, int stage, size_t offset) const override;
};

// In the level sources the design was read from: "DIR/stage2.tsv:3:7", with the column of the cell's first
// character in its line.
class SourcePlace final : public FindingPlace {
public:
    SourcePlace(const LevelDesignData& design, std::vector<std::filesystem::path> folders)
        : _design(design), _folders(std::move(folders)) {}
    std::string Stage(int lv, int stage) const override;
    std::string Cell(int lv, int stage, int row, int column) const override;
    std::string Target(int lv, int stage, int target) const override;
    std::string TargetText(int lv, int stage, size_t offset) const override;

private:
    std::string StageFile(int lv, int stage, const char* suffix) const;
    const LevelDesignData& _design;
    std::vector<std::filesystem::path> _folders;
};

// The findings, in level and stage order. With `validation` the design's own validation lines come first, exactly
// as it writes them (the level sources are checked for the same faults where they are read).
std::vector<std::string> CheckDesign(const LevelDesignData& design, const ItemConfig& items, const FindingPlace& place,
                                     bool validation);

}  // namespace levels
