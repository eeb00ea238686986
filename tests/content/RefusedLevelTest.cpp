/*
 * Starts a level whose second stage breaks one rule and checks that the controller, the snapshot,
 * the logged error and the asset-error panel all give the same reason. Each case is a row of a
 * table that a parameterised test turns into a two-stage design: a sound first stage and the
 * broken second. A last test needs no running game: it builds the puzzle of each shipped stage and
 * checks it against the same three rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "flow/TitleSceneBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "rules/StagePuzzle.h"
#include "tests/content/ChainFixture.h"
#include "ui/AssetErrorPanelBehaviour.h"
#include "ui/OptionMenu.h"

// A stage that cannot be played as designed is refused when its level starts: the asset-error panel says where
// and why, nothing is built to play on, and the pause menu's home leads on.
namespace {

// One broken stage. The reason is searched for as part of the text, so the message may have more
// around it.
struct Refusal {
    const char* name;
    const char* layout;   // the second stage's layout
    const char* targets;  // the second stage's targets
    const char* reason;   // what the panel must say
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

// Each row breaks a single rule. The first has items but no target, the second a target but an
// empty grid, and the third five A2 items for five A2 targets, one more than the row's four.
// Levels and stages are counted from 1 in the reasons.
const Refusal kRefusals[] = {
    {"no target", "A1\tA1\t\n\tA2\t\n\t\t", "", "level 1 stage 2: no rescue target (targetItemText)"},
    {"no item", "\t\t\n\t\t\n\t\t", "A2", "level 1 stage 2: no item on the grid (layoutText)"},
    {"more targets than a row holds", "A2\tA2\tA2\nA2\tA2\t\n\t\t", "A2\tA2\tA2\tA2\tA2",
     "level 1 stage 2: 5 rescue targets, more than a character row holds (4)"},
};

std::shared_ptr<LevelDesignData> Design(const Refusal& r) {
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json level = shipped["levels"][0];
    level["largeLevelHeader"]["itemTypeDefines"] = {{{"itemType", "Ship"}, {"settingChar", "A"}}};
    // The first stage is sound on its own, so a refusal naming stage 2 shows that the whole level
    // is checked at its start, before the second stage is reached.
    level["smallLevels"] = {{{"layoutText", "\t\t\n\tA2\t\n\t\t"}, {"targetItemText", "A2"}},
                            {{"layoutText", r.layout}, {"targetItemText", r.targets}}};
    nlohmann::json positions = level["largeLevelHeader"]["smallLvPositions"];
    // Two stages, so two positions.
    level["largeLevelHeader"]["smallLvPositions"] = {positions[0], positions[1]};
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", {level}}}));
}

class RefusedLevel : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedLevel, SaysWhereOnTheAssetErrorPanelAndHomeLeadsOn) {
    const Refusal r = GetParam();
    chaintest::LevelChain c(std::nullopt, Design(r));
    // Announced before Start, since the error is logged while the level starts.
    c.h.ExpectError(r.reason);
    c.Start();
    // Waits for the controller to exist rather than for Playable(), which a refused level never
    // reaches.
    ASSERT_TRUE(c.StepUntil([&] { return c.Level() != nullptr; }));
    c.h.StepSeconds(1.0);
    const ingame::BrinvaleController& level = *c.Level();
    EXPECT_NE(level.RefusedReason().find(r.reason), std::string::npos) << level.RefusedReason();
    EXPECT_EQ(level.GridSize(), glm::ivec2(0, 0)) << "nothing is built to play on";
    EXPECT_FALSE(c.Playable());
    EXPECT_EQ(c.SnapshotFields("BrinvaleController")["refused"], level.RefusedReason());
    const auto* panel = c.w.FindObjectOfType<ui::AssetErrorPanelBehaviour>();
    ASSERT_NE(panel, nullptr);
    std::string shown = panel->ShownText();
    std::replace(shown.begin(), shown.end(), '\n', ' ');  // the panel wraps at spaces
    EXPECT_NE(shown.find(r.reason), std::string::npos) << panel->ShownText();
    // A start reported here would count an attempt at a level that nobody could play.
    for (const auto& e : c.AnalyticsEvents()) EXPECT_NE(e["event"], "LevelStarted") << "a refused level is not played";

    // The pause button has to work without a grid, as it is the player's way out of a refused
    // level.
    c.Press(*level.pauseButton);
    ASSERT_TRUE(level.optionMenu->GetGameObject().ActiveInHierarchy());
    c.Press(*level.optionMenu->homeButton);
    EXPECT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::TitleSceneBehaviour>() != nullptr; }));
}

// No name generator is given, so the cases are numbered 0 to 2 in the order of the table.
INSTANTIATE_TEST_SUITE_P(Stages, RefusedLevel, testing::ValuesIn(kRefusals));

TEST(RefusedLevels, NoShippedStageIsRefused) {
    const auto items = ItemConfig::FromJson(
        nlohmann::json::parse(std::ifstream(content::DefaultAssetRoot() / "InGame" / "ItemConfig.json")));
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    const LevelDesignData design = LevelDesignData::FromJson(nlohmann::json::parse(in));
    // With an empty design the loops below would pass without checking a thing.
    ASSERT_GT(design.GetLvLength(), 0);
    for (int lv = 0; lv < design.GetLvLength(); ++lv)
        for (int s = 0; s < design.GetStageLength(lv); ++s) {
            const StagePuzzle puzzle = StagePuzzle::FromDesign(design, items, lv, s);
            // Names the stage in a failure, counted from 1 as in the refusal reasons.
            SCOPED_TRACE("level " + std::to_string(lv + 1) + " stage " + std::to_string(s + 1));
            EXPECT_FALSE(puzzle.targets.empty());
            EXPECT_LE(puzzle.targets.size(), static_cast<size_t>(kRescueRowCapacity));
            // One item that is not empty is enough for the grid to count as filled.
            EXPECT_TRUE(std::any_of(puzzle.start.cells.begin(), puzzle.start.cells.end(),
                                    [](const PuzzleItem& item) { return !item.IsEmpty(); }));
        }
}

}  // namespace
