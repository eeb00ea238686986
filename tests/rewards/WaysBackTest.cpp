/*
 * Plays the shipped game headless to check the ways out of a level and what the title then shows.
 * Losing or pausing a level leads to the title scene, which is found by polling frames until its
 * behaviour exists in the world. From there the tests read the title's labels, the save and the
 * quit question. The table of next-place lines is checked on the bare function, without starting a
 * game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/NextPlaceBehaviour.h"
#include "engine/Input.h"
#include "flow/TitleSceneBehaviour.h"
#include "tests/rewards/ShippedGame.h"
#include "tests/testkit/Printing.h"
#include "ui/FailedResultUI.h"
#include "ui/QuitOnEscape.h"

namespace {

using rewardtest::Player;
using rewardtest::ShippedGame;

// Drops the first dangerous item of the grid on the characters; waits for the failure panel.
bool LoseTheLevel(ShippedGame& g) {
    // The grid is read after the wait, since items still moving could leave their cells before the
    // drag starts.
    if (!g.StepUntil([&] { return g.Playable(); })) return false;
    const glm::ivec2 size = g.Level()->GridSize();
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            if (const ingame::GrabItemBehaviour* item = g.Level()->GridItem(i, j);
                item && !item->IsEmptyGrid() && item->IsFailedSoonItem()) {
                // The harness's own Drag returns without waiting for the outcome, so the wait for
                // the panel follows here.
                g.h().Drag(g.Cell(i, j), g.RescueArea(), 8);
                return g.StepUntil([&] {
                    // The level is looked up anew on each poll and may be null. The panel counts
                    // as up once its home button is active and interactable, so that a press right
                    // afterwards is taken.
                    const ui::FailedResultUI* failed = g.Level() ? g.Level()->failedResultUI.Get() : nullptr;
                    return failed && failed->homeButton && failed->homeButton->IsActiveAndEnabled() &&
                           failed->homeButton->interactable;
                });
            }
    // No cell held an item that fails the level, so nothing was dragged and the caller's assertion
    // stops the test.
    return false;
}

// Null until the title scene is there, which makes it the condition to poll after leaving a level.
flow::TitleSceneBehaviour* Title(ShippedGame& g) { return g.w().FindObjectOfType<flow::TitleSceneBehaviour>(); }

struct HomeCase {
    const char* name;
    bool byEscape;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages.
void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class FailurePanelHome : public testing::TestWithParam<HomeCase> {};

// The fifth level brings the shark, which fails it when dropped on the characters.
TEST_P(FailurePanelHome, LeavesTheLostLevelForTheTitleAsThePauseMenusHomeDoes) {
    // The saved gameLevel counts from zero: 4 is the fifth level, shown on the title as "5".
    ShippedGame g(Player({{"gameLevel", 4}}));
    ASSERT_TRUE(LoseTheLevel(g));
    if (GetParam().byEscape)
        g.h().Key(engine::eKey::Escape);
    else
        g.Press("HomeButton");
    ASSERT_TRUE(g.StepUntil([&] { return Title(g) != nullptr; }));
    g.h().Step(30);
    EXPECT_EQ(Title(g)->GetLvText()->text, "5") << "the lost level is still the one to play";
    EXPECT_EQ(g.SavedPlayer()["gameLevel"], 4);
    // Exactly one event: leaving by the panel must not report the failure a second time.
    EXPECT_EQ(g.AnalyticsEvents("LevelFailed").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, FailurePanelHome, testing::Values(HomeCase{"Pressed", false}, HomeCase{"Escape", true}),
                         [](const testing::TestParamInfo<HomeCase>& param) { return std::string(param.param.name); });

// From the pause menu's home button to the title, as a player goes there.
flow::TitleSceneBehaviour* GoHome(ShippedGame& g) {
    // The game opens in a level, not on the title, so the way there leads through the pause menu.
    if (!g.StepUntil([&] { return g.Playable(); })) return nullptr;
    g.Press("PauseButton");
    g.h().Step(2);
    g.Press("HomeButton");
    if (!g.StepUntil([&] { return Title(g) != nullptr; })) return nullptr;
    g.h().Step(30);
    return Title(g);
}

TEST(TitleEscape, AsksQuitBrinvaleInAWindowKeepPlayingClosesItAndQuitEndsTheApp) {
    ShippedGame g;
    ASSERT_NE(GoHome(g), nullptr);
    auto* quit = g.w().FindObjectOfType<ui::QuitOnEscape>();
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->IsAsking());
    g.h().Key(engine::eKey::Escape);
    ASSERT_TRUE(quit->IsAsking());
    EXPECT_EQ(g.w().Find("QuitQuestion")->GetComponent<engine::Text>()->text, "Quit Brinvale?");
    g.h().Key(engine::eKey::Escape);
    EXPECT_FALSE(quit->IsAsking()) << "Escape answers as Keep playing does";
    EXPECT_FALSE(g.w().QuitRequested());
    g.h().Key(engine::eKey::Escape);
    ASSERT_TRUE(quit->IsAsking());
    g.Press("KeepPlayingButton");
    EXPECT_FALSE(quit->IsAsking());
    // Keep playing closed the question, so it has to be opened again before its quit button can be
    // pressed.
    g.h().Key(engine::eKey::Escape);
    g.Press("QuitButton");
    EXPECT_TRUE(g.w().QuitRequested());
}

TEST(TitleEscape, DoesNotAskWhileTheSettingsPanelIsOverTheTitle) {
    ShippedGame g;
    flow::TitleSceneBehaviour* title = GoHome(g);
    ASSERT_NE(title, nullptr);
    g.Press("SettingsButton");
    g.h().Step(5);
    g.h().Key(engine::eKey::Escape);
    EXPECT_FALSE(g.w().FindObjectOfType<ui::QuitOnEscape>()->IsAsking());
}

struct NextPlaceCase {
    int gameLevel;
    std::vector<std::string> scenes;
    std::string line;
};

void PrintTo(const NextPlaceCase& c, std::ostream* os) {
    *os << "level " << c.gameLevel << " of " << testkit::Quoted(c.scenes) << " -> " << testkit::Quoted(c.line);
}

class NextPlaceLine : public testing::TestWithParam<NextPlaceCase> {};

TEST_P(NextPlaceLine, NamesThePlaceAheadAndHowManyLevelsAway) {
    EXPECT_EQ(content::NextPlaceBehaviour::NextPlaceLine(GetParam().gameLevel, GetParam().scenes), GetParam().line);
}

// Level 3 of four is the last entry, so the search wraps to index 0 and finds Harbour 1 level
// away. Level 7 of two stands at 7 % 2 = 1, and the next is Fire station. A list with one place,
// or none, gives an empty line.
INSTANTIATE_TEST_SUITE_P(
    Lines, NextPlaceLine,
    testing::Values(
        NextPlaceCase{0, {"HarbourLevel", "HarbourLevel", "HarbourLevel", "DesertLevel"}, "Desert in 3 levels"},
        NextPlaceCase{2, {"HarbourLevel", "HarbourLevel", "HarbourLevel", "DesertLevel"}, "Desert in 1 level"},
        NextPlaceCase{3, {"HarbourLevel", "HarbourLevel", "HarbourLevel", "DesertLevel"}, "Harbour in 1 level"},
        NextPlaceCase{7, {"FireLevel", "PolarLevel"}, "Fire station in 1 level"},
        NextPlaceCase{1, {"HarbourLevel", "HarbourLevel"}, ""}, NextPlaceCase{0, {}, ""}));

TEST(TitleNextPlace, TheShippedTitleShowsThePlaceAheadOfTheSavedLevel) {
    ShippedGame g;
    ASSERT_NE(GoHome(g), nullptr);
    const auto* next = g.w().FindObjectOfType<content::NextPlaceBehaviour>();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->label);
    EXPECT_TRUE(next->label->GetGameObject().ActiveSelf());
    EXPECT_EQ(g.SnapshotFields("NextPlaceBehaviour")["text"], next->label->text);
    // Looks for the joining word alone, so the test holds whichever place the shipped levels put
    // next.
    EXPECT_NE(next->label->text.find(" in "), std::string::npos) << next->label->text;
}

}  // namespace
