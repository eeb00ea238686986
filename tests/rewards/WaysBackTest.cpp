#include <gtest/gtest.h>

#include "flow/TitleSceneBehaviour.h"
#include "tests/rewards/ShippedGame.h"
#include "ui/FailedResultUI.h"

namespace {

using rewardtest::Player;
using rewardtest::ShippedGame;

// Drops the first dangerous item of the grid on the characters; waits for the failure panel.
bool LoseTheLevel(ShippedGame& g) {
    if (!g.StepUntil([&] { return g.Playable(); })) return false;
    const glm::ivec2 size = g.Level()->GridSize();
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            if (const ingame::GrabItemBehaviour* item = g.Level()->GridItem(i, j);
                item && !item->IsEmptyGrid() && item->IsFailedSoonItem()) {
                g.h().Drag(g.Cell(i, j), g.RescueArea(), 8);
                return g.StepUntil([&] {
                    const ui::FailedResultUI* failed = g.Level() ? g.Level()->failedResultUI.Get() : nullptr;
                    return failed && failed->homeButton && failed->homeButton->IsActiveAndEnabled() &&
                           failed->homeButton->interactable;
                });
            }
    return false;
}

flow::TitleSceneBehaviour* Title(ShippedGame& g) { return g.w().FindObjectOfType<flow::TitleSceneBehaviour>(); }

struct HomeCase {
    const char* name;
    bool byEscape;
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class FailurePanelHome : public testing::TestWithParam<HomeCase> {};

// The fifth level brings the shark, which fails it when dropped on the characters.
TEST_P(FailurePanelHome, LeavesTheLostLevelForTheTitleAsThePauseMenusHomeDoes) {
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
    EXPECT_EQ(g.AnalyticsEvents("LevelFailed").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, FailurePanelHome,
                         testing::Values(HomeCase{"Pressed", false}, HomeCase{"Escape", true}),
                         [](const testing::TestParamInfo<HomeCase>& param) { return std::string(param.param.name); });

}  // namespace
