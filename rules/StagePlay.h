#pragma once
// The stage being played, as the rules see it: the puzzle and where it stands now. The in-game controller owns
// it and applies each drag to it when the finger lifts; the grid items and balloons read it to answer their own
// questions (may this merge, is this item failing) so that no scene component keeps a rule of its own.
#include <memory>
#include <utility>

#include "config/ItemConfig.h"
#include "rules/StagePuzzle.h"

struct StagePlay {
    explicit StagePlay(std::shared_ptr<const ItemConfig> itemConfig) : items(std::move(itemConfig)), puzzle(*items) {}

    std::shared_ptr<const ItemConfig> items;  // kept alive for the puzzle, which reads it
    StagePuzzle puzzle;
    PuzzlePosition position;

    bool Inside(glm::ivec2 cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < puzzle.columns && cell.y < puzzle.rows;
    }
    // The item the rules see in a cell; an empty item outside the grid.
    PuzzleItem At(glm::ivec2 cell) const {
        return Inside(cell) ? position.cells[static_cast<size_t>(puzzle.CellIndex(cell))] : PuzzleItem{};
    }
};
