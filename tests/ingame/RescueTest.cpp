/*
 * Plays stages through LevelFixture to check what a drop on the rescue area does: a wanted item
 * flies to its balloon and saves a character, the last landing clears the stage, and a failing
 * item ends the level. A target is claimed at the drop, while sound, animation and clearing wait
 * for the landing, and several checks sit in that gap. Level builds the options and Fired reads an
 * animator's triggers. Step times add up within a test, so an inserted step shifts the checks
 * after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ease.h"
#include "tests/ingame/LevelFixture.h"

namespace {

using ingame::eGrabItemState;
using ingametest::LevelFixture;
using ingametest::LevelSpec;

const int kSaved = engine::Animator::StringToHash("isSaved");
const int kFailed = engine::Animator::StringToHash("isFailed");

// Looks through the whole history, so a trigger is still found after others have followed it.
bool Fired(const engine::Animator& animator, int trigger) {
    const auto& history = animator.TriggerHistory();
    return std::find(history.begin(), history.end(), trigger) != history.end();
}

// Puts the stages under test at level 1, behind a filler level 0 that is not played. That is why
// the failure panel reads 2 and a win takes GameLv from 1 to 2.
LevelFixture::Options Level(LevelSpec stages, bool shark = false, bool backgrounds = true) {
    LevelFixture::Options o;
    o.levels = {{{"A1\tA1", "A2"}}, std::move(stages)};
    o.gameLv = 1;
    o.shark = shark;
    o.backgrounds = backgrounds;
    return o;
}

TEST(Rescue, TheWantedItemFliesToTheBalloonAndSavesItsCharacter) {
    // The outer braces list stages, and the inner pair holds the layout, then the targets. The
    // unserved D1 keeps the stage from being won, so the grid stays open.
    LevelFixture f(Level({{"A2\tD1", "A2\tD1"}}));
    f.Boot();
    const ingame::RescueTarget& target = f.Target(0, 0);
    ingame::GrabItemBehaviour* item = f.Item(0, 0);
    f.DragCell(0, 0, f.RescueScreen());
    EXPECT_TRUE(target.rescued) << "at once, before the flight lands";
    EXPECT_EQ(target.balloonBehaviour->GetState(), eGrabItemState::MergeWait);
    EXPECT_EQ(item->GetState(), eGrabItemState::MergeMove);
    EXPECT_TRUE(f.Sounds().empty());

    f.h.StepSeconds(0.25);
    EXPECT_TRUE(item->IsEmptyGrid());
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    EXPECT_EQ(target.balloonBehaviour->GetState(), eGrabItemState::Rescue);
    EXPECT_TRUE(target.balloonBehaviour->clearCheckImage->ActiveSelf());
    EXPECT_TRUE(Fired(*target.animator, kSaved));
    EXPECT_EQ(f.Sounds(), std::vector<std::string>{"Rescued"});
    EXPECT_FALSE(f.Target(0, 1).rescued);
    EXPECT_TRUE(f.controller->IsInteractable()) << "a character still waits";
}

// Targets are matched in list order. The first is marked as rescued at its drop, so the second A2
// goes to the next character still waiting for one.
TEST(Rescue, TheFirstOfTwoCharactersAskingTheSameItemIsServedFirst) {
    LevelFixture f(Level({{"A2\tA2\tD1", "A2\tA2\tD1"}}));
    f.Boot();
    f.DragCell(0, 0, f.RescueScreen());
    EXPECT_TRUE(f.Target(0, 0).rescued);
    EXPECT_FALSE(f.Target(0, 1).rescued);
    f.h.StepSeconds(0.25);
    f.DragCell(1, 0, f.RescueScreen());
    EXPECT_TRUE(f.Target(0, 1).rescued);
}

TEST(Rescue, AFailingTypeBelowItsFailingGradeRescuesLikeAnyOtherItem) {
    LevelFixture f(Level({{"S3\tA1", "S3\tA2"}}));
    f.Boot();
    f.DragCell(0, 0, f.RescueScreen());
    EXPECT_TRUE(f.Target(0, 0).rescued);
    // Longer than the 2.2 s after which a plain failure would have opened its panel.
    f.h.StepSeconds(2.5);
    EXPECT_FALSE(f.failed->GetGameObject().ActiveSelf());
}

// Only the target asking for R2 is altered; the other asks for an A2 and keeps all three bindings
// switched on.
TEST(Rescue, BoundCharactersShowOnlyTheirBinding) {
    LevelFixture f(Level({{"R2\tA2", "R2\tA2"}}));
    f.Boot();
    const auto shown = [&](int target, const char* path) {
        return f.Target(0, target).animator->GetTransform().Find(path)->GetGameObject().ActiveSelf();
    };
    EXPECT_FALSE(shown(0, "Options/Tape"));
    EXPECT_TRUE(shown(0, "Options/Rope"));
    EXPECT_FALSE(shown(0, "Options/Chain"));
    for (const char* path : {"Options/Tape", "Options/Rope", "Options/Chain"})
        EXPECT_TRUE(shown(1, path)) << path << " stays as authored";
}

TEST(StageClear, OverlappingFlightsClearTheStageOnceThenTheCameraPansAndTheNextGridIsBuilt) {
    LevelFixture f(Level({{"A2\tD2", "A2\tD2"}, {"D1\tD1", "D2"}, {"A1\tA1", "A2"}}));
    f.Boot();
    const float startX = f.camera->GetTransform().Position().x;
    f.DragCell(0, 0, f.RescueScreen());
    // This drag ends before the first flight lands, so both targets are claimed and the landings
    // follow one after the other.
    f.DragCell(1, 0, f.RescueScreen());
    ASSERT_EQ(f.Target(0, 1).balloonBehaviour->GetState(), eGrabItemState::MergeWait) << "both flights are in the air";

    // The first flight lands while the second is still in the air: nothing is cleared yet, but the stage is
    // won with the last lift and its grid takes no more grabs.
    f.h.StepSeconds(0.15);
    ASSERT_EQ(f.Target(0, 0).balloonBehaviour->GetState(), eGrabItemState::Rescue);
    EXPECT_FALSE(f.controller->IsInteractable());
    EXPECT_FALSE(f.controller->progress->IsComplete(0));

    f.StepUntil([&] { return f.Target(0, 1).balloonBehaviour->GetState() == eGrabItemState::Rescue; });
    EXPECT_FALSE(f.controller->IsInteractable());
    EXPECT_TRUE(f.controller->progress->IsComplete(0));
    EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"Rescued", "Rescued"}));
    f.h.StepSeconds(0.3);
    EXPECT_FALSE(f.Item(0, 0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.Item(1, 0)->GetGameObject().ActiveSelf()) << "the grid has shrunk away";
    EXPECT_EQ(f.user->GameStage(), 0);

    // 1.05 s after the last landing the next stage begins with a 2.0 s InOutQuart pan.
    const double paused = 0.3 + f.StepUntil([&] { return f.user->GameStage() == 1; });
    // StepUntil can notice a change only between frames, hence the tolerance of one and a half
    // frames. The 0.3 s already stepped since the landing belongs to the pause.
    EXPECT_NEAR(paused, 1.05, 1.5 * testkit::Harness::kDelta);
    EXPECT_EQ(f.controller->LoopedStage(), 1);
    EXPECT_FALSE(f.controller->IsInteractable());
    // 60 frames make 1.0 s, half of the pan, where InOutQuart gives 0.5: the camera must be 5 of
    // its 10 units along.
    f.h.Step(60);
    EXPECT_NEAR(f.camera->GetTransform().Position().x, startX + 10.0f * engine::Ease(engine::eEase::InOutQuart, 0.5f),
                1e-3);
    const double panned = 60 * testkit::Harness::kDelta + f.StepUntil([&] { return f.controller->IsInteractable(); });
    EXPECT_NEAR(panned, 2.0, 1.5 * testkit::Harness::kDelta);
    EXPECT_NEAR(f.camera->GetTransform().Position().x, startX + 10.0f, 1e-4);
    EXPECT_TRUE(f.controller->IsInteractable());
    EXPECT_EQ(f.CellText(0, 0), "D1");
    EXPECT_EQ(f.user->GameStage(), 1) << "the stage advanced once";

    // The second stage's character stands in front of the camera.
    const glm::vec2 balloon = f.ScreenOf(f.Target(1, 0).balloonBehaviour->GetTransform().Position());
    EXPECT_GT(balloon.x, 0.0f);
    EXPECT_LT(balloon.x, 1080.0f);
}

// The target asks for S4 itself, yet failing takes precedence over the match: the item vanishes at
// once and the target is not claimed.
TEST(Failure, AFailingItemFailsTheLevelEvenWhenABalloonAsksForIt) {
    LevelFixture f(Level({{"S4\tA1", "S4\tA2"}}));
    f.Boot();
    f.DragCell(0, 0, f.RescueScreen());
    EXPECT_FALSE(f.Target(0, 0).rescued);
    EXPECT_FALSE(f.Item(0, 0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.controller->IsInteractable());
    EXPECT_EQ(f.controller->GrabObject(), nullptr);
    ASSERT_EQ(f.AnalyticsLines().size(), 2u);
    EXPECT_NE(f.AnalyticsLines()[1].find("LevelFailed"), std::string::npos);
}

TEST(Failure, BothPresentationsLeadToTheFailurePanelOnTime) {
    struct Case {
        const char* name;
        bool shark;
        bool backgrounds;
        double panelSeconds;
    };
    for (const Case& c : {Case{"plain", false, true, 2.2}, Case{"plain, no stage backgrounds", false, false, 2.2},
                          Case{"shark", true, true, 3.6}}) {
        SCOPED_TRACE(c.name);
        LevelFixture f(Level({{"S4\tA1\tD1", "A2\tD2\tA3"}}, c.shark, c.backgrounds));
        f.Boot();
        f.DragCell(0, 0, f.RescueScreen());
        // The two steps bracket the due time: for 2.2 s the panel must be closed at 2.15 s and
        // open at 2.25 s. The pause button stays up until the panel opens.
        f.h.StepSeconds(c.panelSeconds - 0.05);
        EXPECT_FALSE(f.failed->GetGameObject().ActiveSelf());
        EXPECT_TRUE(f.pauseButton->GetGameObject().ActiveSelf());
        f.h.StepSeconds(0.1);
        EXPECT_TRUE(f.failed->GetGameObject().ActiveSelf());
        EXPECT_FALSE(f.pauseButton->GetGameObject().ActiveSelf());
        EXPECT_FALSE(f.controller->CanOpenPause());
        EXPECT_TRUE(f.controller->IsPause);
        EXPECT_EQ(f.Sounds().back(), "FailedSmallLv");
        EXPECT_EQ(f.failed->levelText->text, "2");

        f.Click(*f.failed->retryButton);
        EXPECT_EQ(f.retries, std::vector<bool>{true});
        // A plain failure fires the trigger on all three characters, and on the background when
        // there is one. The shark's presentation is not held to this.
        if (!c.shark) {
            for (int t = 0; t < 3; ++t) EXPECT_TRUE(Fired(*f.Target(0, t).animator, kFailed));
        }
        if (!c.shark && c.backgrounds) {
            EXPECT_TRUE(Fired(*f.controller->Backgrounds()[0]->GetComponent<engine::Animator>(), kFailed));
        }
    }
}

TEST(Failure, TheSharkTakesTheLastWaitingCharacterAndTheOthersLoseTheirBalloons) {
    LevelFixture f(Level({{"S4\tA1\tD1", "A2\tD2\tA3"}}, true));
    f.Boot();
    engine::Transform& victim = f.Target(0, 2).animator->GetTransform();
    // Read before the drop, because the pull is measured against this height.
    const float y = victim.LocalPosition().y;
    f.DragCell(0, 0, f.RescueScreen());
    f.h.StepSeconds(0.3);
    for (int t = 0; t < 3; ++t) EXPECT_FALSE(f.Target(0, t).balloonBehaviour->GetGameObject().ActiveSelf());
    ASSERT_NE(victim.Find("Shark"), nullptr) << "the shark comes for the last character";
    EXPECT_EQ(f.Target(0, 0).animator->GetTransform().Find("Shark"), nullptr);

    // The victim keeps its height up to 2.55 s, has sunk by 2 units at 3.85 s and is switched off
    // by 4.05 s. This presentation's panel is due at 3.6 s, so the victim is still active when it
    // opens.
    f.h.StepSeconds(2.25);  // 2.55 s
    EXPECT_NEAR(victim.LocalPosition().y, y, 1e-4);
    f.h.StepSeconds(1.3);  // 3.85 s: pulled down by then
    EXPECT_NEAR(victim.LocalPosition().y, y - 2.0f, 1e-4);
    EXPECT_TRUE(victim.GetGameObject().ActiveSelf());
    f.h.StepSeconds(0.2);  // 4.05 s
    EXPECT_FALSE(victim.GetGameObject().ActiveSelf());
    EXPECT_TRUE(f.Target(0, 0).animator->GetGameObject().ActiveSelf());
}

// The first A2 claims one target while the other still waits, so the grid stays open and accepts
// the S4. The failure then stands, although the A2 in flight lands after it.
TEST(Failure, ARescueLandingAfterAFailingDropClearsNothing) {
    LevelFixture f(Level({{"A2\tS4\tA2", "A2\tA2"}}));
    f.Boot();
    f.DragCell(0, 0, f.RescueScreen());
    f.DragCell(1, 0, f.RescueScreen());
    f.h.StepSeconds(3.0);
    EXPECT_TRUE(f.failed->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.success->GetGameObject().ActiveSelf());
    EXPECT_EQ(f.user->GameLv(), 1) << "a failed level is not won";
    EXPECT_FALSE(f.controller->progress->IsComplete(0));
}

// Here the first drop claims the single target, which wins the stage and closes the grid, so the
// S4 cannot be lifted. The 3.0 s also run past the 2.2 s at which a failure would have shown its
// panel.
TEST(Failure, AFailingItemDraggedWhileTheLastRescueFliesIsNotTakenAndTheLevelIsWonOnce) {
    LevelFixture f(Level({{"A2\tS4", "A2"}}));
    f.Boot();
    f.DragCell(0, 0, f.RescueScreen());
    f.DragCell(1, 0, f.RescueScreen());
    EXPECT_EQ(f.controller->GrabObject(), nullptr);
    f.h.StepSeconds(3.0);
    EXPECT_FALSE(f.failed->GetGameObject().ActiveSelf());
    EXPECT_TRUE(f.success->GetGameObject().ActiveSelf());
    EXPECT_EQ(f.user->GameLv(), 2) << "the won level is counted once";
    EXPECT_TRUE(f.controller->progress->IsComplete(0));
}

}  // namespace
