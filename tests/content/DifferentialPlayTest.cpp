/*
 * Plays each seeded run twice in step: a `StagePuzzle` position is advanced by the rules, and the
 * same drag is then sent to the running game as pointer input. `Design` supplies one level design
 * that both sides use, `DifferentialChain` runs the game on it, and `ExpectScreenIs` compares the
 * two after a drag has settled. An outer loop takes one stage per pass and an inner loop one drag
 * per pass. A run ends at a failure, after two won levels or after 120 drags, and the next
 * comparison relies on the position and the screen having agreed so far.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "ingame/BrinvaleController.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"
#include "tests/content/ChainFixture.h"
#include "ui/FailedResultUI.h"
#include "ui/SuccessResultUI.h"

// The rules' item as a failure message names it.
static void PrintTo(const PuzzleItem& item, std::ostream* out) {
    *out << "type " << static_cast<int>(item.type) << " grade " << static_cast<int>(item.grade);
}

// Seeded random drags, legal and not, played through pointer events on whole levels and compared after each
// with what the rules alone predict from the design: every cell's item, the grade its picture shows, its check
// mark, the rescued characters, the stage clear and the failure. Some drags are the solver's, so that runs
// reach later stages and wins; the rest go anywhere, to any cell or to the rescue area.
namespace {

struct PlayRun {
    const char* name;
    bool shipped;  // the shipped levels; otherwise a fixture level with a failing item and two stages
    uint32_t seed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `PlayRun`; without it a failing parameter is printed as raw bytes.
void PrintTo(const PlayRun& run, std::ostream* out) { *out << run.name << " seed " << run.seed; }

// A missing or malformed file makes `parse` throw, which fails the test before any world is built.
nlohmann::json ShippedJson() {
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    return nlohmann::json::parse(in);
}

std::shared_ptr<LevelDesignData> Design(const PlayRun& run) {
    const nlohmann::json shipped = ShippedJson();
    if (run.shipped) return std::make_shared<LevelDesignData>(LevelDesignData::FromJson(shipped));
    nlohmann::json level = shipped["levels"][0];
    level["largeLevelHeader"]["itemTypeDefines"] = {{{"itemType", "Ship"}, {"settingChar", "A"}},
                                                    {{"itemType", "Shark"}, {"settingChar", "S"}}};
    // The ships just suffice when two equal ones merge into the next grade. Stage 1 has four A1
    // and one A2: the A1s make two more A2, two of the three A2 make an A3, and the A2 left over
    // is the second target. Changing a cell or a target can make a stage impossible to win.
    level["smallLevels"] = {{{"layoutText", "A1\tA1\tS4\nA1\tA2\t\nA1\t\tS2"}, {"targetItemText", "A3\tA2"}},
                            {{"layoutText", "A2\tA1\t\nA1\tS4\t\n\tA2\t"}, {"targetItemText", "A3"}}};
    nlohmann::json positions = level["largeLevelHeader"]["smallLvPositions"];
    // One position for each of the two stages above.
    level["largeLevelHeader"]["smallLvPositions"] = {positions[0], positions[1]};
    // The level is entered twice so that winning the first copy has a next level to lead to.
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", {level, level}}}));
}

struct DifferentialChain : chaintest::LevelChain {
    explicit DifferentialChain(const std::shared_ptr<LevelDesignData>& levels)
        : LevelChain(std::nullopt, levels), design(levels) {}

    std::shared_ptr<LevelDesignData> design;
    // Null until the test loads it after `Start`; `ExpectScreenIs` dereferences it.
    std::shared_ptr<const ItemConfig> items;

    // Counts over the whole run, not per level, so callers compare with a count taken earlier.
    int Events(const std::string& name) const {
        int count = 0;
        for (const auto& e : AnalyticsEvents())
            if (e["event"] == name) ++count;
        return count;
    }
    // Every grid item rests and every balloon has settled: what the last drag started has ended.
    bool Settled() const {
        const ingame::BrinvaleController* level = Level();
        // There may be no controller while one level scene replaces another; answering false keeps
        // `StepUntil` stepping.
        if (!level) return false;
        const glm::ivec2 size = level->GridSize();
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y) {
                const ingame::GrabItemBehaviour* item = level->GridItem(x, y);
                if (!item || item->IsEmptyGrid()) continue;
                // Resting in its cell at full size: a grid that is still growing in takes no drop yet.
                if (item->GetState() != ingame::eGrabItemState::Stable || item->GetTransform().LocalScale().x < 1.0f)
                    return false;
            }
        return true;
    }
};

// The screen against the rules' prediction: the grid items, their pictures and check marks, the balloons.
void ExpectScreenIs(const DifferentialChain& c, const StagePuzzle& puzzle, const PuzzlePosition& position) {
    const ingame::BrinvaleController& level = *c.Level();
    // A failed ASSERT leaves only this function, so the caller has to look at `HasFailure` itself.
    ASSERT_EQ(level.GridSize(), glm::ivec2(puzzle.columns, puzzle.rows));
    for (int x = 0; x < puzzle.columns; ++x)
        for (int y = 0; y < puzzle.rows; ++y) {
            SCOPED_TRACE("cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            const PuzzleItem predicted = position.cells[static_cast<size_t>(puzzle.CellIndex({x, y}))];
            const ingame::GrabItemBehaviour* item = level.GridItem(x, y);
            ASSERT_NE(item, nullptr);
            const bool shown = item->GetGameObject().ActiveSelf() && !item->IsEmptyGrid();
            EXPECT_EQ(shown, !predicted.IsEmpty());
            // A disagreement about emptiness is already reported above; the checks below need an
            // item on both sides.
            if (!shown || predicted.IsEmpty()) continue;
            EXPECT_EQ(item->AsPuzzleItem(), predicted);
            const auto data = c.items->GetDataFromItemType(predicted.type);
            // Grades index the pictures from 0, so three pictures allow grades 0 to 2. This check
            // has to come before the indexing below.
            ASSERT_TRUE(data && predicted.grade < data->gradeData.size());
            ASSERT_TRUE(item->itemImage && item->itemImage->sprite);
            EXPECT_EQ(item->itemImage->sprite->glyph, data->gradeData[predicted.grade].sprite->glyph)
                << "the picture shows the grade";
            EXPECT_EQ(item->IsCheckMarkShown(), puzzle.ShowsCheckMark(position, predicted));
        }
    const std::vector<ingame::RescueTarget>& targets = level.RescueTargets()[static_cast<size_t>(level.LoopedStage())];
    ASSERT_EQ(targets.size(), puzzle.targets.size());
    for (size_t k = 0; k < targets.size(); ++k) {
        // Bit k stands for target k: with three targets, a value of 5 (binary 101) means targets 0
        // and 2 are rescued and target 1 still waits.
        const bool rescued = (position.rescued >> k) & 1u;
        EXPECT_EQ(targets[k].balloonBehaviour->GetState() == ingame::eGrabItemState::Rescue, rescued) << "target " << k;
    }
}

class DifferentialPlay : public testing::TestWithParam<PlayRun> {};

TEST_P(DifferentialPlay, EveryDragEndsAsTheRulesPredict) {
    const PlayRun run = GetParam();
    DifferentialChain c(Design(run));
    c.Start();
    c.items = c.w.GetResources().Load<ItemConfig>("InGame/ItemConfig");
    ASSERT_TRUE(c.items);
    // The standard fixes the output of `mt19937`, and the draws below use plain remainders rather
    // than library distributions, so a seed gives the same numbers on every standard library.
    std::mt19937 rng(run.seed);
    int drags = 0;
    int taken = 0;
    int refused = 0;
    for (int levelsWon = 0; levelsWon < 2 && drags < 120;) {
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable() && c.Settled(); })) << "after " << drags << " drags";
        // Fetched anew on each pass, since winning a level replaces the controller.
        ingame::BrinvaleController* level = c.Level();
        const int lv = level->LoopedLevel();
        const int stage = level->LoopedStage();
        const StagePuzzle puzzle = StagePuzzle::FromDesign(*c.design, *c.items, lv, stage);
        PuzzlePosition position = puzzle.start;
        ExpectScreenIs(c, puzzle, position);
        const int completedBefore = c.Events("LevelCompleted");
        bool stageOver = false;
        while (!stageOver && drags < 120) {
            SCOPED_TRACE("level " + std::to_string(lv + 1) + " stage " + std::to_string(stage + 1) + " drag " +
                         std::to_string(drags + 1));
            std::vector<glm::ivec2> full;
            for (int i = 0; i < static_cast<int>(position.cells.size()); ++i)
                if (!position.cells[static_cast<size_t>(i)].IsEmpty()) full.push_back(puzzle.CellOf(i));
            ASSERT_FALSE(full.empty());
            PuzzleDrag drag;
            // 0 to 3 follow the solver, 4 to 6 aim at the rescue area and 7 to 9 at a cell. When
            // the solver gives no drag, 0 to 3 also aim at the rescue area.
            const uint32_t kind = rng() % 10;
            StagePuzzle from = puzzle;
            // The solver searches from `start`, so a copy carries the current cells and rescues
            // while `puzzle` keeps the design's own start.
            from.start = position;
            const StageSolution solution = kind < 4 ? SolveStage(from, 200'000) : StageSolution{};
            if (!solution.solution.empty()) {
                // Only the first drag is used, because a random one may follow and make the rest
                // of the solution stale. A target of 0 or more means the rescue area, a negative
                // one a move to a cell.
                const SolvedDrag& next = solution.solution.front();
                drag = {next.from, next.target >= 0, next.to};
            } else {
                drag.from = full[rng() % full.size()];
                drag.toRescueArea = kind < 7;
                // Any cell may come up, including an empty one or the one the drag starts from.
                drag.to = puzzle.CellOf(static_cast<int>(rng() % position.cells.size()));
            }
            // A failing item over the rescue area ends the run; let it do so now and then, not at once.
            if (drag.toRescueArea &&
                puzzle.IsFailing(position.cells[static_cast<size_t>(puzzle.CellIndex(drag.from))]) && rng() % 3 != 0)
                drag.toRescueArea = false;
            // Changes `position` in place, so the failing-item test above must read the cell
            // first.
            const eDragOutcome outcome = puzzle.Apply(position, drag);
            ++drags;
            (outcome == eDragOutcome::Nothing ? refused : taken) += 1;
            c.h.Drag(c.Cell(drag.from.x, drag.from.y),
                     drag.toRescueArea ? c.RescueArea() : c.Cell(drag.to.x, drag.to.y), 4);
            if (outcome == eDragOutcome::Fail) {
                EXPECT_EQ(level->Phase(), ingame::ePlayPhase::Failed);
                ASSERT_TRUE(c.StepUntil([&] { return level->failedResultUI->GetGameObject().ActiveSelf(); }));
                EXPECT_EQ(c.Events("LevelFailed"), 1);
                EXPECT_EQ(c.Events("LevelCompleted"), completedBefore);
                EXPECT_FALSE(level->successResultUI->GetGameObject().ActiveSelf());
                return;
            }
            // The grid is not compared after a win, because the stage is already on its way out.
            if (puzzle.IsWon(position)) {
                EXPECT_EQ(level->Phase(), ingame::ePlayPhase::StageClear) << "won with the last rescue";
                ASSERT_TRUE(c.StepUntil([&] { return level->progress->IsComplete(stage); }, 1.0));
                stageOver = true;
                break;
            }
            ASSERT_TRUE(c.StepUntil([&] { return c.Settled(); }, 2.0));
            c.h.StepSeconds(0.1);
            ExpectScreenIs(c, puzzle, position);
            EXPECT_EQ(level->Phase(), ingame::ePlayPhase::Playing);
            // Once screen and position differ, every later drag would start from a wrong
            // prediction, so the first mismatch ends the run.
            if (testing::Test::HasFailure()) return;
        }
        if (!stageOver) break;
        // With two stages, stage 0 goes on to the next pass (1 < 2), while stage 1 falls through
        // to the success panel.
        if (stage + 1 < c.design->GetStageLength(lv)) continue;
        ASSERT_TRUE(c.StepUntil([&] { return level->successResultUI->GetGameObject().ActiveSelf(); }, 4.0));
        EXPECT_EQ(c.Events("LevelCompleted"), completedBefore + 1);
        EXPECT_EQ(c.Events("LevelFailed"), 0);
        ++levelsWon;
        const engine::GameObject* next =
            level->successResultUI->GetGameObject().GetTransform().Find("Card/NextButton")
                ? &level->successResultUI->GetGameObject().GetTransform().Find("Card/NextButton")->GetGameObject()
                : nullptr;
        ASSERT_NE(next, nullptr);
        // The next button takes a moment to come alive after the panel shows.
        c.h.StepSeconds(1.0);
        c.h.Tap(c.ScreenCenter(*next));
        // The reference turns false when the controller is destroyed, which the raw pointer cannot
        // tell. Waiting for that keeps the next pass from picking up the finished level.
        const engine::Ref<ingame::BrinvaleController> old = level;
        ASSERT_TRUE(c.StepUntil([&] { return !old; }));
    }
    EXPECT_GT(taken, 0);
    // A shorter run may end before any drag is refused.
    if (drags >= 20) {
        EXPECT_GT(refused, 0) << "the run tried drags the rules refuse";
    }
}

const PlayRun kRuns[] = {
    {"fixture", false, 1}, {"fixture", false, 2}, {"fixture", false, 3}, {"fixture", false, 4}, {"fixture", false, 5},
    {"fixture", false, 6}, {"fixture", false, 7}, {"fixture", false, 8}, {"shipped", true, 1},  {"shipped", true, 2},
    {"shipped", true, 3},  {"shipped", true, 4},  {"shipped", true, 5},  {"shipped", true, 6},
};

// Tests are numbered by their place in `kRuns`, so index 8 is the shipped run with seed 1;
// inserting a run earlier shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Seeds, DifferentialPlay, testing::ValuesIn(kRuns));

}  // namespace
