#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/ItemConfig.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"

namespace {

// Ship: four grades. Diver suit: three. Shark: four, failing from the fourth. Dynamite: three, failing from the
// second.
const ItemConfig& Items() {
    static const ItemConfig items = ItemConfig::FromText(R"({"configs": [
      {"itemType": "Ship", "gradeData": [{}, {}, {}, {}]},
      {"itemType": "DiverSuit", "gradeData": [{}, {}, {}]},
      {"itemType": "Shark", "isFailedItem": true, "failedMinGrade": 3, "gradeData": [{}, {}, {}, {}]},
      {"itemType": "Dynamite", "isFailedItem": true, "failedMinGrade": 1, "gradeData": [{}, {}, {}]}]})");
    return items;
}

constexpr eMergeItemType kTypes[] = {eMergeItemType::Ship, eMergeItemType::DiverSuit, eMergeItemType::Shark,
                                     eMergeItemType::Dynamite};
constexpr int kGrades[] = {4, 3, 4, 3};

// A small stage drawn at random: up to ten items of up to three types, one to three targets, some of them
// perhaps rescued already.
StagePuzzle RandomStage(std::mt19937& random) {
    StagePuzzle puzzle(Items());
    puzzle.columns = 4;
    puzzle.rows = 3;
    puzzle.start.cells.assign(12, {});
    const int types = 1 + static_cast<int>(random() % 3);
    const int first = static_cast<int>(random() % 4);
    const auto pick = [&](int maxGrade) {
        const int t = (first + static_cast<int>(random() % static_cast<unsigned>(types))) % 4;
        return std::pair{kTypes[t], static_cast<int>(random() % static_cast<unsigned>(std::min(maxGrade, kGrades[t])))};
    };
    const int items = 2 + static_cast<int>(random() % 9);
    for (int i = 0; i < items; ++i) {
        const auto [type, grade] = pick(2);
        puzzle.start.cells[random() % 12] = {type, static_cast<uint8_t>(grade)};
    }
    const int targets = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < targets; ++k) {
        const auto [type, grade] = pick(4);
        puzzle.targets.push_back({type, grade});
        if (random() % 6 == 0) puzzle.start.rescued |= 1u << k;
    }
    return puzzle;
}

std::string Describe(const StagePuzzle& puzzle) {
    std::string text = "items";
    for (const PuzzleItem& item : puzzle.start.cells)
        if (!item.IsEmpty())
            text += " " + std::to_string(static_cast<int>(item.type)) + ":" + std::to_string(item.grade + 1);
    text += "; targets";
    for (size_t k = 0; k < puzzle.targets.size(); ++k)
        text += " " + std::to_string(static_cast<int>(puzzle.targets[k].type)) + ":" +
                std::to_string(puzzle.targets[k].grade + 1) + ((puzzle.start.rescued >> k) & 1 ? "(rescued)" : "");
    return text;
}

// The search split by item type must give what one search over whole positions gives, and its solution must
// win the stage when played drag by drag.
TEST(StageSolver, SplitSearchAgreesWithTheWholeSearch) {
    std::mt19937 random(13);
    int winnable = 0;
    int withDeadEnds = 0;
    for (int i = 0; i < 400; ++i) {
        const StagePuzzle puzzle = RandomStage(random);
        SCOPED_TRACE(Describe(puzzle));
        const StageSolution split = SolveStage(puzzle);
        const StageSolution whole = SolveStageWhole(puzzle);
        ASSERT_TRUE(split.complete && whole.complete);
        EXPECT_EQ(split.winnable, whole.winnable);
        EXPECT_EQ(split.solution.size(), whole.solution.size());
        EXPECT_EQ(split.positions, whole.positions);
        EXPECT_EQ(split.deadEnds, whole.deadEnds);
        EXPECT_EQ(HasWinLeft(puzzle, puzzle.start), whole.winnable);
        PuzzlePosition played = puzzle.start;
        for (const SolvedDrag& drag : split.solution) {
            const eDragOutcome outcome =
                puzzle.Apply(played, {drag.from, drag.target >= 0, drag.target >= 0 ? glm::ivec2{} : drag.to});
            ASSERT_TRUE(outcome == eDragOutcome::Merge || outcome == eDragOutcome::Rescue);
        }
        EXPECT_EQ(puzzle.IsWon(played), split.winnable);
        winnable += whole.winnable ? 1 : 0;
        withDeadEnds += whole.deadEnds > 0 ? 1 : 0;
    }
    // The draw covers both kinds of stage and positions without a win.
    EXPECT_GT(winnable, 50);
    EXPECT_LT(winnable, 350);
    EXPECT_GT(withDeadEnds, 50);
}

}  // namespace
