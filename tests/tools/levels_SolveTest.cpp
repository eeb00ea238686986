/*
 * Runs the level tool and checks what its solve and check commands print, along with their exit
 * codes and error texts. Most tests share a fixture that writes an item table, builds a level of
 * two stages in a temporary folder and then swaps the stage texts in the built asset, so that
 * stages without a win can be tried too. The table of cases covers the rules of merging and
 * rescuing one stage at a time. The last test does without the fixture and solves the shipped
 * levels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/testkit/Harness.h"
#include "tests/testkit/Printing.h"
#include "tests/tools/levels_ToolRun.h"

namespace {

namespace fs = std::filesystem;
using levelstest::RunTool;
using levelstest::WriteBytes;

// Ship: three grades, the third the top. Shark: four grades, failing from the fourth.
constexpr const char* kItems = R"({"configs": [
  {"itemType": "Ship", "gradeData": [{}, {}, {}]},
  {"itemType": "Shark", "isFailedItem": true, "failedMinGrade": 3, "gradeData": [{}, {}, {}, {}]}
]})";

// A and B are the letters the stage texts use, followed by a grade from 1: A2 is a Ship of the
// second grade. The stage objects stay empty because their texts come from the .tsv files written
// beside this one.
constexpr const char* kTwoStages =
    R"({"scene": "HarbourLevel", "characters": [["A", "Ship"], ["B", "Shark"]], "stages": [{}, {}]})";

class LevelsSolve : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_FAIL returns from SetUp, and GoogleTest skips the test body after a fatal failure
        // here, so no test of this fixture goes on without the tool.
        if (levelstest::ToolPath().empty())
            GTEST_FAIL() << "brinvale-levels is not built (build the brinvale-levels target)";
        WriteBytes(Items(), kItems);
    }

    fs::path Items() const { return _dir.Path() / "ItemConfig.json"; }
    fs::path Asset() const { return _dir.Path() / "LevelConfig.json"; }

    // One level of two stages, both with this layout and these targets, in the asset. Build refuses a stage that
    // cannot be won, so the asset is built from winnable stages and then given these texts.
    void BuildStage(const std::string& layout, const std::string& targets) {
        const fs::path src = _dir.Path() / "levels" / "lv";
        WriteBytes(src / "level.json", kTwoStages);
        for (const char* n : {"1", "2"}) {
            // Two A1 merge into the A2 that is asked for, so the build accepts both stages. Tabs
            // separate the columns and line breaks the rows.
            WriteBytes(src / (std::string("stage") + n + ".tsv"), "A1\tA1");
            WriteBytes(src / (std::string("stage") + n + ".targets.tsv"), "A2");
        }
        const auto built = RunTool(
            {"build", (_dir.Path() / "levels").string(), "-o", Asset().string(), "--item-config", Items().string()});
        ASSERT_EQ(built.exitCode, 0) << built.err;
        // Level and stage count from 0 here, but from 1 in the tool's --level and --stage.
        for (int stage = 0; stage < 2; ++stage) levelstest::SetStageTexts(Asset(), 0, stage, layout, targets);
    }

    testkit::TempDir _dir;
};

struct SolveCase {
    // Becomes part of the test's name, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    std::string layout;
    std::string targets;
    int stage;             // from 1; 1: the lesson's first stage, which shows no check marks until its first merge
    std::string expected;  // the one line solve prints
};

void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << c.name << ": " << testkit::Quoted(c.layout) << " for " << testkit::Quoted(c.targets) << " stage " << c.stage;
}

class LevelsSolveStages : public LevelsSolve, public testing::WithParamInterface<SolveCase> {};

TEST_P(LevelsSolveStages, FindsTheShortestWinAndCountsDeadEnds) {
    const SolveCase& c = GetParam();
    BuildStage(c.layout, c.targets);
    const auto r = RunTool({"solve", Asset().string(), "--level", "1", "--stage", std::to_string(c.stage),
                            "--item-config", Items().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.OutLines().size(), 1u) << r.out;
    // Comparing parsed JSON ignores spacing and the order of keys, but the order of the drags in
    // the solution counts.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::parse(c.expected));
}

// Cells are [column, row] from 1. In ShortestWin the A1 at [2, 1] goes onto [1, 1] and makes an
// A2, the A2 at [2, 2] joins it to make an A3, and the third drag takes that to the target. Dead
// ends are positions from which no win can be reached, the start included: three A1 for an A3 give
// the start and A2 with A1, so 2, while two A3 that cannot merge give only the start, so 1.
// failedMinGrade counts from 0, so 3 means that B4 fails while B3 can still be rescued.
INSTANTIATE_TEST_SUITE_P(
    Stages, LevelsSolveStages,
    testing::Values(
        // Merges go onto the first cell holding the item, from the next one.
        SolveCase{"ShortestWin", "A1\tA1\n\tA2", "A3", 2,
                  R"({"level": 1, "stage": 2, "winnable": true, "minDrags": 3,
                      "solution": [{"from": [2, 1], "to": [1, 1]}, {"from": [2, 2], "to": [1, 1]}, {"from": [1, 1], "to": {"target": 1}}], "deadEnds": 0})"},
        SolveCase{"NotEnoughToReachTheGrade", "A1\tA1\tA1", "A3", 2,
                  R"({"level": 1, "stage": 2, "winnable": false, "minDrags": null,
                      "solution": [], "deadEnds": 2})"},
        // The grade-2 items are wanted by the second target, so they take no merge until it is rescued.
        SolveCase{"CheckMarkForcesTheRescueFirst", "A2\tA2\tA2", "A3\tA2", 2,
                  R"({"level": 1, "stage": 2, "winnable": true, "minDrags": 3,
                      "solution": [{"from": [1, 1], "to": {"target": 2}}, {"from": [3, 1], "to": [2, 1]}, {"from": [2, 1], "to": {"target": 1}}], "deadEnds": 0})"},
        // Without marks the two wanted items may merge past what is asked for, which loses the stage.
        SolveCase{"LessonStageShowsNoMarksBeforeItsFirstMerge", "A2\tA2", "A2", 1,
                  R"({"level": 1, "stage": 1, "winnable": true, "minDrags": 1,
                      "solution": [{"from": [1, 1], "to": {"target": 1}}], "deadEnds": 1})"},
        SolveCase{"MarkedItemsCannotMergePastTheTarget", "A2\tA2", "A2", 2,
                  R"({"level": 1, "stage": 2, "winnable": true, "minDrags": 1,
                      "solution": [{"from": [1, 1], "to": {"target": 1}}], "deadEnds": 0})"},
        SolveCase{"FailingItemIsKeptAwayFromTheRescueArea", "B4\tA1\tA1", "A2", 2,
                  R"({"level": 1, "stage": 2, "winnable": true, "minDrags": 2,
                      "solution": [{"from": [3, 1], "to": [2, 1]}, {"from": [2, 1], "to": {"target": 1}}], "deadEnds": 0})"},
        SolveCase{"FailingGradeCannotBeRescued", "B3\tB3", "B4", 2,
                  R"({"level": 1, "stage": 2, "winnable": false, "minDrags": null,
                      "solution": [], "deadEnds": 2})"},
        SolveCase{"FailingTypeBelowItsFailingGradeIsRescued", "B2\tB2", "B3", 2,
                  R"({"level": 1, "stage": 2, "winnable": true, "minDrags": 2,
                      "solution": [{"from": [2, 1], "to": [1, 1]}, {"from": [1, 1], "to": {"target": 1}}], "deadEnds": 0})"},
        SolveCase{"TopGradeDoesNotMerge", "A3\tA3", "A1", 2,
                  R"({"level": 1, "stage": 2, "winnable": false, "minDrags": null,
                      "solution": [], "deadEnds": 1})"}),
    [](const testing::TestParamInfo<SolveCase>& c) { return std::string(c.param.name); });

TEST_F(LevelsSolve, WithoutALevelSolvesEveryStageInOrder) {
    BuildStage("A1\tA1", "A2");
    const auto r = RunTool({"solve", Asset().string(), "--item-config", Items().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = r.OutLines();
    ASSERT_EQ(lines.size(), 2u);
    for (int stage = 1; stage <= 2; ++stage) {
        const nlohmann::json line = nlohmann::json::parse(lines[static_cast<size_t>(stage - 1)]);
        EXPECT_EQ(line["stage"], stage) << "stages count from 1";
        // One drag merges the two A1 and one takes the A2 to its target.
        EXPECT_EQ(line["minDrags"], 2);
    }
}

TEST_F(LevelsSolve, CheckRefusesAStageThatCannotBeWonNamingIt) {
    BuildStage("A1\tA1\tA1", "A3");
    const auto r = RunTool({"check", Asset().string(), "--item-config", Items().string()});
    EXPECT_EQ(r.exitCode, 1);
    // Both stages hold the same texts, so both are named. The 2 positions are the start and the
    // one after the only merge, an A2 and an A1, too little for an A3.
    EXPECT_EQ(r.OutLines(),
              (std::vector<std::string>{
                  "level 1 stage 1: cannot be won: none of its 2 reachable positions leads to a rescue of every target",
                  "level 1 stage 2: cannot be won: none of its 2 reachable positions leads to a rescue of every target",
                  "2 errors in 1 levels"}));
}

TEST_F(LevelsSolve, AMissingLevelOrStageIsRefused) {
    BuildStage("A1\tA1", "A2");
    const auto level = RunTool({"solve", Asset().string(), "--level", "2", "--item-config", Items().string()});
    EXPECT_EQ(level.exitCode, 1);
    EXPECT_NE(level.err.find("no level 2 (1 levels)"), std::string::npos) << level.err;
    const auto stage =
        RunTool({"solve", Asset().string(), "--level", "1", "--stage", "3", "--item-config", Items().string()});
    EXPECT_EQ(stage.exitCode, 1);
    EXPECT_NE(stage.err.find("no stage 3 in level 1 (2 stages in that level)"), std::string::npos) << stage.err;
    // A refusal leaves the output empty and speaks only through the error text, so a reader of the
    // JSON lines gets no half answer.
    EXPECT_TRUE(level.out.empty() && stage.out.empty());
}

// Every shipped stage can be won, and each line's solution is as long as its fewest drags.
TEST(ShippedLevels, EveryStageIsSolvedAsWinnable) {
    ASSERT_FALSE(levelstest::ToolPath().empty());
    const auto r = RunTool({"solve", (testkit::SourceDir() / "content/assets/LvData/LevelConfig.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json asset =
        nlohmann::json::parse(levelstest::ReadBytes(testkit::SourceDir() / "content/assets/LvData/LevelConfig.json"));
    size_t stages = 0;
    // Without a level given, solve prints one line per stage, so the sum over all levels is the
    // number of lines to expect. The loop below could not notice a stage that was left out.
    for (const auto& level : asset["levels"]) stages += level["smallLevels"].size();
    const std::vector<std::string> lines = r.OutLines();
    EXPECT_EQ(lines.size(), stages);
    for (const std::string& text : lines) {
        const nlohmann::json line = nlohmann::json::parse(text);
        EXPECT_TRUE(line["winnable"]) << text;
        // Each entry of the solution is one drag, merge or rescue alike.
        EXPECT_EQ(line["minDrags"], line["solution"].size()) << text;
    }
}

}  // namespace
