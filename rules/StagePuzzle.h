#pragma once
// One stage's play reduced to plain values, with the rules the in-game controller applies to a drag: merge
// two equal items onto one that is below its top grade and shows no check mark; move into an empty cell;
// rescue the first waiting target that asks for exactly the item; a failing item over the rescue area loses.
// The level tool's solver, a "no win left" check and a player bot share it; it never changes a scene.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"

struct PuzzleItem {
    eMergeItemType type = eMergeItemType::Undefined;  // Undefined: the cell is empty
    uint8_t grade = 0;
    bool operator==(const PuzzleItem&) const = default;
    bool IsEmpty() const { return type == eMergeItemType::Undefined; }
};

struct PuzzleTarget {
    eMergeItemType type = eMergeItemType::Undefined;
    int32_t grade = 0;
};

// Where a stage stands between two drags. Cells are indexed column * rows + row.
struct PuzzlePosition {
    std::vector<PuzzleItem> cells;
    uint32_t rescued = 0;    // bit k: target k is rescued
    bool marksShown = true;  // false until the first merge or rescue of the lesson's first stage
};

// A stage's rescue characters stand in one row in front of its background, one at each of its anchors.
inline constexpr int kRescueRowCapacity = 4;

enum class eDragOutcome { Nothing, Move, Merge, Rescue, Fail };

// One drag of the player: an item from a cell, released on a cell or over the rescue area.
struct PuzzleDrag {
    glm::ivec2 from{0, 0};
    bool toRescueArea = false;
    glm::ivec2 to{0, 0};  // the cell released over, when not over the rescue area
};

class StagePuzzle {
public:
    int columns = 0;
    int rows = 0;
    std::vector<PuzzleTarget> targets;  // at most 32
    PuzzlePosition start;

    // The stage as the stage builder lays it out; the lesson's first stage (design level 0, stage 0) shows
    // no check marks until its first merge or rescue.
    static StagePuzzle FromDesign(const LevelDesignData& design, const ItemConfig& items, int lv, int stage);

    // The puzzle reads the item configuration it is given; keep that alive as long as the puzzle.
    explicit StagePuzzle(const ItemConfig& items) : _items(&items) {}

    int CellIndex(glm::ivec2 cell) const { return cell.x * rows + cell.y; }
    glm::ivec2 CellOf(int index) const { return {index / rows, index % rows}; }

    // The check mark of an item: it matches a target still waiting (once marks are shown at all).
    bool ShowsCheckMark(const PuzzlePosition& position, const PuzzleItem& item) const;
    // The item may be dropped onto a goal of the same type and grade that is below its top grade and unmarked.
    bool CanMerge(const PuzzlePosition& position, const PuzzleItem& mover, const PuzzleItem& goal) const;
    // The item fails the stage when released over the rescue area.
    bool IsFailing(const PuzzleItem& item) const;
    // The target asks for exactly this item (type and grade).
    static bool Wants(const PuzzleTarget& target, const PuzzleItem& item) {
        return !item.IsEmpty() && target.type == item.type && target.grade == item.grade;
    }
    // The target a release over the rescue area rescues, or -1 when the item is not taken (or fails).
    int RescuedTarget(const PuzzlePosition& position, const PuzzleItem& item) const;
    bool IsWon(const PuzzlePosition& position) const;

    // What the drag does, and the position after it (unchanged for Nothing and Fail).
    eDragOutcome Apply(PuzzlePosition& position, const PuzzleDrag& drag) const;
    // The item one grade up, never past its type's top grade.
    PuzzleItem Upgraded(const PuzzleItem& item) const;

private:
    const ItemConfig* _items;
};
