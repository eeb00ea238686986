/*
 * Plays small authored levels through LevelFixture and checks how the player's progress, the
 * result panels and the pause menu follow from what happens in the scene. A typical test fills
 * Options first, since the fixture takes them in its constructor, then boots, drags items or
 * presses buttons, steps time and reads the outcome. Fixtures are built inside their tests, so no
 * state passes between cases. Levels, stages and cells count from 0 in code, while the level texts
 * count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ingame/LevelFixture.h"

namespace {

using ingame::eGrabItemState;
using ingame::eOperationStep;
using ingametest::LevelFixture;
using ingametest::LevelSpec;
using ingametest::PlainLevels;

// Wins a one-stage level by a merge and a rescue. Six levels are authored, so the step from level
// 4 to 5 does not loop yet.
TEST(LevelClear, TheLastStageRaisesThePlayersLevelResetsTheTriesAndOpensTheSuccessPanel) {
    LevelFixture::Options o;
    o.levels = PlainLevels(6);
    o.gameLv = 4;
    o.tryCount = 2;
    LevelFixture f(o);
    f.user->SetExp(40);
    f.Boot();
    f.DragCell(0, 0, f.CellScreen(1, 0));
    f.h.StepSeconds(0.3);
    f.DragCell(1, 0, f.RescueScreen());
    // StepUntil also returns when its time limit runs out, so a panel that fails to open shows
    // only in the checks below.
    f.StepUntil([&] { return f.success->GetGameObject().ActiveSelf(); });

    EXPECT_EQ(f.user->GameLv(), 5);
    EXPECT_EQ(f.user->GameStage(), 0);
    EXPECT_EQ(f.user->GetLevelTryNum(), 0);
    EXPECT_EQ(f.controller->LoopedLevel(), 5);
    EXPECT_EQ(f.success->levelText->text, "5") << "the 1-based number of the level just won";
    EXPECT_TRUE(f.controller->IsPause);
    EXPECT_FALSE(f.controller->CanOpenPause());
    EXPECT_EQ(f.controller->OperationStep(), eOperationStep::Result);
    EXPECT_FALSE(f.pauseButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(f.Sounds().back(), "ClearAllSmallLv");
    EXPECT_DOUBLE_EQ(f.success->FollowerCount().Value(), 40.0);

    const std::vector<std::string> analytics = f.AnalyticsLines();
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_NE(analytics[0].find("\"LevelStarted\""), std::string::npos);
    EXPECT_NE(analytics[1].find("\"LevelCompleted\""), std::string::npos);
    for (const std::string& line : analytics) {
        // Both lines describe the same play: gameLv 4 is reported as level 5, and two earlier
        // tries make this attempt 3. The completion line keeps these numbers although the win
        // raises the level and resets the tries.
        EXPECT_NE(line.find("\"level\":5"), std::string::npos) << line;
        EXPECT_NE(line.find("\"attempt\":3"), std::string::npos) << line;
    }

    // The next button works only after 0.75 s, with its sound.
    f.Click(*f.success->nextButton);
    EXPECT_EQ(f.successes, 0);
    f.h.StepSeconds(0.75);
    EXPECT_EQ(f.Sounds().back(), "ClearResultOpen");
    f.Click(*f.success->nextButton);
    f.Click(*f.success->nextButton);
    EXPECT_EQ(f.successes, 2) << "each click publishes";
}

// GameLv counts on past the last design level and is not wrapped itself: 3 over 3 levels leaves 0,
// which is what LoopedLevel answers.
TEST(LevelClear, AfterTheLastDesignLevelTheNextPlayIsDesignLevelZero) {
    LevelFixture::Options o;
    o.levels = PlainLevels(3);
    o.gameLv = 2;
    LevelFixture f(o);
    f.Boot();
    f.DragCell(0, 0, f.CellScreen(1, 0));
    f.h.StepSeconds(0.3);
    f.DragCell(1, 0, f.RescueScreen());
    f.h.StepSeconds(1.5);
    EXPECT_EQ(f.user->GameLv(), 3);
    EXPECT_EQ(f.controller->LoopedLevel(), 0);
}

TEST(Looping, ThePlayersLevelAndStageLoopOverTheAuthoredOnes) {
    struct Case {
        int levels;
        int stages;
        int gameLv;
        int gameStage;
        int loopedLv;
        int loopedStage;
        const char* caption;
        const char* menu;
    };
    // 61 over 30 levels leaves 1, so the controller plays level 1 while the caption says LEVEL 62,
    // from the unlooped 61 + 1. In the last case the stage loops instead: 4 over 3 stages leaves
    // 1.
    for (const Case& c : {Case{30, 1, 30, 0, 0, 0, "LEVEL 31", "31"}, Case{30, 1, 61, 0, 1, 0, "LEVEL 62", "62"},
                          Case{30, 1, 35, 0, 5, 0, "LEVEL 36", "36"}, Case{4, 3, 1, 4, 1, 1, "LEVEL 2", "2"}}) {
        SCOPED_TRACE(c.gameLv);
        LevelFixture::Options o;
        o.levels = PlainLevels(c.levels, c.stages);
        o.gameLv = c.gameLv;
        o.gameStage = c.gameStage;
        LevelFixture f(o);
        f.Boot();
        EXPECT_EQ(f.controller->LoopedLevel(), c.loopedLv);
        EXPECT_EQ(f.controller->LoopedStage(), c.loopedStage);
        EXPECT_EQ(f.user->GameLv(), c.gameLv) << "the player data keeps the unlooped level";
        EXPECT_EQ(f.controller->progress->Caption(), c.caption);
        f.Click(*f.pauseButton);
        EXPECT_EQ(f.optionMenu->lvText->text, c.menu);
    }
}

TEST(Progress, AResumedLevelShowsTheStagesAlreadyWon) {
    LevelFixture::Options o;
    o.levels = {{}, LevelSpec(4, {"A1\tA1", "A2"})};
    o.gameLv = 1;
    o.gameStage = 2;
    LevelFixture f(o);
    f.Boot();
    ASSERT_EQ(f.controller->progress->StoneCount(), 4);
    EXPECT_TRUE(f.controller->progress->IsComplete(0));
    EXPECT_TRUE(f.controller->progress->IsComplete(1));
    EXPECT_FALSE(f.controller->progress->IsComplete(2));
    // Stages stand 10 units apart along x, so stage 2 puts the camera at 20.
    EXPECT_NEAR(f.camera->GetTransform().Position().x, 20.0f, 1e-4) << "the camera stands at the resumed stage";
}

// Both cells hold A1 and the pointer is over the second, so letting go would merge them if the
// grab still held. Pausing has to cancel the grab before the release arrives.
TEST(Pause, PressingPauseWhileDraggingSendsTheItemHomeAndClosingResumesAtOnce) {
    LevelFixture::Options o;
    o.levels = {{}, {{"A1\tA1", "A2"}}};
    o.gameLv = 1;
    LevelFixture f(o);
    f.Boot();
    ingame::GrabItemBehaviour* item = f.Item(0, 0);
    f.h.PointerDown(f.CellScreen(0, 0));
    f.h.PointerMove(f.CellScreen(1, 0));
    ASSERT_EQ(f.controller->GrabObject(), item);
    // Clicked directly, since the pointer is still down in the drag.
    f.pauseButton->Click();
    EXPECT_EQ(item->GetState(), eGrabItemState::ThrowBack);
    EXPECT_EQ(f.controller->GrabObject(), nullptr);
    EXPECT_TRUE(f.optionMenu->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.pauseButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(f.controller->IsPause);
    EXPECT_TRUE(f.Sounds().empty()) << "a cancelled grab flies back silently";
    f.h.PointerUp(f.CellScreen(1, 0));
    f.h.StepSeconds(0.3);
    EXPECT_EQ(item->GetState(), eGrabItemState::Stable);
    EXPECT_EQ(f.CellText(1, 0), "A1") << "no merge happened";

    // Gestures change nothing while the menu is up.
    f.h.PointerDown(f.CellScreen(0, 0));
    EXPECT_EQ(f.controller->GrabObject(), nullptr);
    f.h.PointerUp(f.CellScreen(0, 0));

    f.Click(*f.optionMenu->closeButton);
    EXPECT_FALSE(f.optionMenu->GetGameObject().ActiveSelf());
    EXPECT_TRUE(f.pauseButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.controller->IsPause);
    EXPECT_TRUE(f.controller->IsInteractable());
    f.h.PointerDown(f.CellScreen(0, 0));
    EXPECT_EQ(f.controller->GrabObject(), item);
}

// The third press repeats the first button, so the choice holds against the other button and
// against itself. The published false tells a retry from the menu apart from the failure panel's
// retry, which publishes true.
TEST(Pause, TheMenusRetryAndHomeButtonsAskTheScreenChainOnceAndTheFirstPressDecides) {
    for (const bool retryFirst : {true, false}) {
        SCOPED_TRACE(retryFirst ? "retry, then home" : "home, then retry");
        LevelFixture::Options o;
        o.levels = PlainLevels(2);
        LevelFixture f(o);
        f.Boot();
        f.Click(*f.pauseButton);
        f.Click(retryFirst ? *f.optionMenu->retryButton : *f.optionMenu->homeButton);
        f.Click(retryFirst ? *f.optionMenu->homeButton : *f.optionMenu->retryButton);
        f.Click(retryFirst ? *f.optionMenu->retryButton : *f.optionMenu->homeButton);
        EXPECT_EQ(f.retries, retryFirst ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(f.homes, retryFirst ? std::vector<bool>{} : std::vector<bool>{false});
    }
}

TEST(Pause, AMenuOpenedDuringAFailureStaysOpenAndTheFailurePanelOpensWhenItCloses) {
    LevelFixture::Options o;
    o.levels = {{}, {{"S4\tA1\tA1", "A3"}}};
    o.gameLv = 1;
    LevelFixture f(o);
    f.Boot();
    f.DragCell(0, 0, f.RescueScreen());
    f.Click(*f.pauseButton);
    // A plain failure opens its panel after 2.2 s, so by now it is due and held back by the menu.
    f.h.StepSeconds(2.3);
    EXPECT_TRUE(f.optionMenu->GetGameObject().ActiveSelf()) << "the failure does not close the menu";
    EXPECT_FALSE(f.failed->GetGameObject().ActiveSelf()) << "one panel at a time";
    // No frame is stepped after this click: closing the menu opens the waiting panel within the
    // same call, and the level stays paused.
    f.optionMenu->closeButton->Click();
    EXPECT_TRUE(f.failed->GetGameObject().ActiveSelf());
    EXPECT_TRUE(f.controller->IsPause);
    EXPECT_FALSE(f.controller->IsInteractable());
    EXPECT_FALSE(f.pauseButton->GetGameObject().ActiveSelf());
    f.failed->retryButton->Click();
    EXPECT_EQ(f.retries, std::vector<bool>{true});
}

TEST(Pause, ClosingTheMenuBetweenTwoStagesReturnsToTheClearPauseAndTheNextStagePlays) {
    LevelFixture::Options o;
    // The wanted A2 is laid out ready, so one drag wins the stage, and the A1 beside it is left
    // for the grab attempt.
    o.levels = {{}, LevelSpec(2, {"A2\tA1", "A2"})};
    o.gameLv = 1;
    LevelFixture f(o);
    f.Boot();
    f.DragCell(0, 0, f.RescueScreen());
    f.h.StepSeconds(0.3);
    ASSERT_FALSE(f.controller->IsInteractable());
    f.Click(*f.pauseButton);
    f.Click(*f.optionMenu->closeButton);
    EXPECT_TRUE(f.pauseButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.controller->IsInteractable()) << "the shrinking grid takes no grab";
    f.h.PointerDown(f.CellScreen(1, 0));
    EXPECT_EQ(f.controller->GrabObject(), nullptr);
    f.h.PointerUp(f.CellScreen(1, 0));
    // The clear pause of 1.05 s and the pan of 2.0 s end 3.05 s after the landing, so the next
    // grid is open by now.
    f.h.StepSeconds(3.2);
    EXPECT_TRUE(f.controller->IsInteractable());
    EXPECT_EQ(f.user->GameStage(), 1);
    EXPECT_EQ(f.CellText(0, 0), "A2");
}

// Steps the scene without Start or Boot, which would attach the player data. The expected error is
// announced before the frames that raise it, and the 0 by 0 grid shows that no stage was built.
TEST(Boot, WithoutPlayerDataTheLevelDoesNotStart) {
    LevelFixture::Options o;
    o.levels = PlainLevels(1);
    LevelFixture f(o);
    f.h.ExpectError("No player data was attached");
    f.h.Step(10);
    EXPECT_FALSE(f.controller->CanOpenPause());
    EXPECT_EQ(f.controller->GridSize(), glm::ivec2(0, 0));
}

}  // namespace
