/*
 * Lays a designed stage out as a flat list of cells and a list of targets, and plays drags on it.
 * Apply is the one method that changes a position; it asks the const rule methods what a drag may
 * do and then edits the cells, the rescued bits and the mark flag of the position it was given.
 * The position must come from the same puzzle, because cell indexes depend on its rows and bit k
 * of rescued refers to its target k.
 */
#include "rules/StagePuzzle.h"

StagePuzzle StagePuzzle::FromDesign(const LevelDesignData& design, const ItemConfig& items, int lv, int stage) {
    StagePuzzle puzzle(items);
    const glm::ivec2 size = design.GetStageSize(lv, stage);
    puzzle.columns = size.x;
    puzzle.rows = size.y;
    puzzle.start.cells.assign(static_cast<size_t>(size.x * size.y), PuzzleItem{});
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            const LevelDesignData::CellItem cell = design.GetItemData(&items, lv, stage, x, y);
            // A skipped cell keeps the empty item assigned above, so an item without grade data
            // never enters the grid.
            if (cell.itemType == eMergeItemType::Undefined || !cell.itemData || cell.itemData->gradeData.empty())
                continue;
            puzzle.start.cells[static_cast<size_t>(puzzle.CellIndex({x, y}))] = {cell.itemType, cell.grade};
        }
    }
    if (const auto rescue = design.GetRescueItems(&items, lv, stage))
        for (const LevelDesignData::RescueItem& target : *rescue)
            puzzle.targets.push_back({target.itemType, target.grade});
    puzzle.start.marksShown = lv != 0 || stage != 0;
    return puzzle;
}

bool StagePuzzle::ShowsCheckMark(const PuzzlePosition& position, const PuzzleItem& item) const {
    if (!position.marksShown || item.IsEmpty()) return false;
    for (size_t k = 0; k < targets.size(); ++k)
        if (!(position.rescued & (1u << k)) && Wants(targets[k], item)) return true;
    return false;
}

// A grid item's top grade is its type's grade count, so the type alone says when it stops merging.
static uint8_t TopGrade(const ItemConfig& items, eMergeItemType type) {
    const auto data = items.GetDataFromItemType(type);
    // A type without data gets 0, which makes Upgraded return its item unchanged.
    return data ? static_cast<uint8_t>(data->gradeData.size()) : 0;
}

bool StagePuzzle::CanMerge(const PuzzlePosition& position, const PuzzleItem& mover, const PuzzleItem& goal) const {
    if (mover.IsEmpty() || goal.IsEmpty() || mover != goal) return false;
    if (_items->IsMaxGrade(goal.type, goal.grade, TopGrade(*_items, goal.type))) return false;
    // Mover and goal are equal here, so testing the goal covers both. An item that a waiting
    // target wants cannot be merged away.
    return !ShowsCheckMark(position, goal);
}

PuzzleItem StagePuzzle::Upgraded(const PuzzleItem& item) const {
    const uint8_t top = TopGrade(*_items, item.type);
    if (item.grade >= top || _items->IsMaxGrade(item.type, item.grade, top)) return item;
    return {item.type, static_cast<uint8_t>(item.grade + 1)};
}

bool StagePuzzle::IsFailing(const PuzzleItem& item) const {
    if (item.IsEmpty() || !_items->IsFailedItem(item.type)) return false;
    const auto data = _items->GetDataFromItemType(item.type);
    return data && item.grade >= data->failedMinGrade;
}

int StagePuzzle::RescuedTarget(const PuzzlePosition& position, const PuzzleItem& item) const {
    // Failing is ruled out before the targets are searched, so a failing item rescues nobody, even
    // where a target asks for it.
    if (item.IsEmpty() || IsFailing(item)) return -1;
    for (size_t k = 0; k < targets.size(); ++k)
        if (!(position.rescued & (1u << k)) && Wants(targets[k], item)) return static_cast<int>(k);
    return -1;
}

// The stage clears when a rescue leaves no target waiting, so a stage without targets never clears.
bool StagePuzzle::IsWon(const PuzzlePosition& position) const {
    if (targets.empty()) return false;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full mask. Three
    // targets give 8 - 1 = 7, binary 111.
    const uint32_t all = targets.size() >= 32 ? ~0u : (1u << targets.size()) - 1;
    return (position.rescued & all) == all;
}

eDragOutcome StagePuzzle::Apply(PuzzlePosition& position, const PuzzleDrag& drag) const {
    const auto inside = [this](glm::ivec2 c) { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; };
    if (!inside(drag.from)) return eDragOutcome::Nothing;
    // This is a reference into the position, so clearing mover below empties the source cell.
    PuzzleItem& mover = position.cells[static_cast<size_t>(CellIndex(drag.from))];
    if (mover.IsEmpty()) return eDragOutcome::Nothing;
    if (drag.toRescueArea) {
        // This must come before RescuedTarget, which answers -1 for a failing item too and would
        // turn the loss into Nothing.
        if (IsFailing(mover)) return eDragOutcome::Fail;
        const int k = RescuedTarget(position, mover);
        if (k < 0) return eDragOutcome::Nothing;
        position.rescued |= 1u << k;
        mover = {};
        position.marksShown = true;
        return eDragOutcome::Rescue;
    }
    // Releasing on the starting cell has to stop here: mover and goal would be the same cell, and
    // a merge would upgrade the item and then erase it.
    if (!inside(drag.to) || drag.to == drag.from) return eDragOutcome::Nothing;
    PuzzleItem& goal = position.cells[static_cast<size_t>(CellIndex(drag.to))];
    // A move leaves marksShown as it was; only a merge or a rescue turns the marks on.
    if (goal.IsEmpty()) {
        goal = mover;
        mover = {};
        return eDragOutcome::Move;
    }
    if (!CanMerge(position, mover, goal)) return eDragOutcome::Nothing;
    goal = Upgraded(goal);
    mover = {};
    position.marksShown = true;
    return eDragOutcome::Merge;
}
