#include <gtest/gtest.h>

#include "config/ItemConfig.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"

namespace {

// Ship: three grades. Dynamite: two grades, failing from the first.
const ItemConfig& Items() {
    static const ItemConfig items = ItemConfig::FromText(R"({"configs": [
      {"itemType": "Ship", "gradeData": [{}, {}, {}]},
      {"itemType": "Dynamite", "isFailedItem": true, "failedMinGrade": 0, "gradeData": [{}, {}]}]})");
    return items;
}

constexpr PuzzleItem kShip1{eMergeItemType::Ship, 0};
constexpr PuzzleItem kShip2{eMergeItemType::Ship, 1};
constexpr PuzzleItem kDynamite{eMergeItemType::Dynamite, 0};

// Three columns, one row: two grade-1 ships and a dynamite, for one grade-2 ship.
StagePuzzle Puzzle() {
    StagePuzzle puzzle(Items());
    puzzle.columns = 3;
    puzzle.rows = 1;
    puzzle.targets = {{eMergeItemType::Ship, 1}};
    puzzle.start.cells = {kShip1, kShip1, kDynamite};
    return puzzle;
}

TEST(StagePuzzle, DragsDoWhatTheControllerDoes) {
    const StagePuzzle puzzle = Puzzle();
    PuzzlePosition p = puzzle.start;
    EXPECT_EQ(puzzle.Apply(p, {{2, 0}, true, {}}), eDragOutcome::Fail);
    EXPECT_EQ(puzzle.Apply(p, {{0, 0}, true, {}}), eDragOutcome::Nothing);  // no target asks for it
    EXPECT_EQ(puzzle.Apply(p, {{0, 0}, false, {2, 0}}), eDragOutcome::Nothing);
    EXPECT_EQ(puzzle.Apply(p, {{0, 0}, false, {1, 0}}), eDragOutcome::Merge);
    EXPECT_EQ(p.cells, (std::vector<PuzzleItem>{{}, kShip2, kDynamite}));
    EXPECT_TRUE(puzzle.ShowsCheckMark(p, kShip2));
    EXPECT_EQ(puzzle.Apply(p, {{1, 0}, false, {0, 0}}), eDragOutcome::Move);
    EXPECT_EQ(puzzle.Apply(p, {{0, 0}, true, {}}), eDragOutcome::Rescue);
    EXPECT_TRUE(puzzle.IsWon(p));
}

TEST(StagePuzzle, NoWinIsLeftOnceTheWantedItemIsGone) {
    StagePuzzle puzzle = Puzzle();
    EXPECT_TRUE(HasWinLeft(puzzle, puzzle.start));
    PuzzlePosition p = puzzle.start;
    p.cells[0] = {};
    EXPECT_FALSE(HasWinLeft(puzzle, p));
}

// Two canoes make one sailboat, never the speedboat asked for; a search cut short cannot tell, so it says a win
// may be left rather than tell a player wrongly that there is none.
TEST(StagePuzzle, ASearchStoppedAtItsLimitLeavesTheWinOpen) {
    StagePuzzle puzzle = Puzzle();
    puzzle.targets = {{eMergeItemType::Ship, 2}};
    for (const bool marksShown : {true, false}) {
        SCOPED_TRACE(marksShown ? "marks shown" : "no marks yet");
        puzzle.start.marksShown = marksShown;
        EXPECT_FALSE(HasWinLeft(puzzle, puzzle.start));
        EXPECT_TRUE(HasWinLeft(puzzle, puzzle.start, 1));
    }
}

}  // namespace
