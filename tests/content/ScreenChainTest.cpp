/*
 * Drives the game's screens from boot through levels, results and title by pressing their buttons,
 * with small fixture scenes standing in for real levels. Each test steps frames until a flow or
 * scene change has finished, then compares the live objects, the player in memory, the saved
 * player and the log. A new level counts as arrived once the old controller is gone and the
 * expected scene is loaded, which also covers a retry of the same scene. Controller pointers taken
 * before such a change must not be dereferenced after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Snapshot.h"
#include "flow/FlowTitle.h"
#include "flow/InGameFlowBehaviour.h"
#include "flow/ResidentUIManager.h"
#include "flow/ResultSceneBehaviour.h"
#include "flow/TitleSceneBehaviour.h"
#include "haptics/HapticRecorder.h"
#include "tests/content/ChainFixture.h"
#include "ui/SettingsPanel.h"
#include "ui/VfxManager.h"
#include "userdata/IUserData.h"

namespace {

using chaintest::Chain;

template <class F>
bool StepUntil(Chain& c, F&& done, int maxFrames = 180) {
    // Tests the condition before each step, so a condition that already holds costs no frame. It
    // is evaluated once more on return, so it must tolerate repeated calls; after 180 failed
    // checks that last call sees the result of the final step.
    for (int i = 0; i < maxFrames && !done(); ++i) c.h.Step();
    return done();
}

bool Stacked(const engine::Camera* base, const engine::Camera* overlay) {
    // A missing camera counts as not stacked, so the callers can pass lookups straight in and get
    // a failed expectation.
    if (!base || !overlay) return false;
    return std::any_of(base->cameraStack.begin(), base->cameraStack.end(),
                       [&](const engine::Ref<engine::Camera>& c) { return c.Get() == overlay; });
}

// Dereferences the lookup without a check, so the manager must already exist when this is called.
ui::VfxManager& Vfx(Chain& c) { return *c.w.FindObjectOfType<ui::VfxManager>(true); }

// The controller of a freshly loaded level scene, once the previous one has gone.
bool StepUntilNewLevel(Chain& c, engine::Ref<chaintest::FixtureController> previous, const std::string& scene) {
    // A retry loads a scene with the same name, so the name alone could match the level being
    // left; the reference to the old controller turning empty tells the two apart. Passing an
    // empty reference skips that condition, as when starting from the title.
    return StepUntil(c, [&] {
        const auto& loaded = c.Manager().CurrentLoadedSceneName();
        return c.Controller() && !previous && loaded && *loaded == scene;
    });
}

// Follows one player through boot, a win, the next level, a failure and a retry. The saved level
// goes from 0 to 1 on the win, and the try count from 0 to 1 on the retry while the level stays at
// 1.
TEST(ScreenChain, OneFullRunWinsTheFirstLevelThenFailsAndRetriesTheNext) {
    Chain c;
    c.Start();
    c.h.Step();
    // Boot and the start of the first level's load all ran before the first frame.
    EXPECT_EQ(c.FlowName(), "FlowInGame");
    EXPECT_EQ(c.w.CurrentFlowName(), "FlowInGame");
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 0);
    EXPECT_EQ(c.LogCount("[SAVE_JSON]"), 1) << "boot writes the new player once";
    EXPECT_EQ(c.LogCount("[LV] 0 [SceneName] FixtureHarbour"), 1);
    auto* resident = c.w.FindObjectOfType<flow::ResidentUIManager>();
    ASSERT_NE(resident, nullptr);
    EXPECT_FALSE(resident->rootTokenAndIcon->ActiveSelf());
    EXPECT_FALSE(resident->textLevel->GetGameObject().ActiveSelf());
    // The flow's view lives in the System scene, not in the level's, so the level scene going away
    // is not proof that the view went; the count of views after the next load checks that
    // separately.
    EXPECT_EQ(c.w.FindObjectOfType<flow::InGameFlowBehaviour>()->GetGameObject().GetScene()->Name(), "System");

    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    c.h.Step();
    chaintest::FixtureController* first = c.Controller();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hadUserDataAtStart && first->hadSoundManagerAtStart)
        << "the controller has the player and the sound before its first frame";
    // Compares pointers, not values: the controller must share the manager's player object, so
    // that changes made through either one are seen by both.
    EXPECT_EQ(first->User.get(), c.Manager().UserData().get());
    EXPECT_EQ(c.w.ActiveScene()->Name(), "FixtureHarbour");
    EXPECT_TRUE(Stacked(c.LevelMainCamera(), c.EffectCamera()));
    c.h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Vfx(c).Fade()->Alpha(), 0.0f) << "the boot's black cover has faded away";
    EXPECT_EQ(engine::Snapshot::Take(c.w)["flow"], "FlowInGame");
    EXPECT_EQ(c.SnapshotFields("FlowManagerBehaviour"),
              nlohmann::json({{"loadedScene", "FixtureHarbour"}, {"userLevel", 0}, {"tryCount", 0}}));
    // Levels are stored from 0 and shown from 1, hence userLevel 0 beside the text 1.
    EXPECT_EQ(c.SnapshotFields("ResidentUIManager"), nlohmann::json({{"level", "1"}, {"tokens", "0"}}));

    // The level is won: the ad step always skips, the overlay celebrates over the level.
    c.Press(*first->winButton);
    EXPECT_EQ(c.FlowName(), "FlowResultUiAppend");
    auto* overlay = c.w.FindObjectOfType<flow::ResultSceneBehaviour>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetGameObject().GetScene()->Name(), "FixtureHarbour");
    EXPECT_TRUE(Vfx(c).confettiCannon->IsPlaying());
    c.Press(*first->winButton);
    EXPECT_EQ(c.w.FindObjectsOfType<flow::ResultSceneBehaviour>().size(), 1u)
        << "a second result request of the same level goes nowhere";
    // The two waits bracket the five-second mark: 4.5 seconds is short of it, and 0.6 more makes
    // 5.1.
    c.h.StepSeconds(4.5);
    EXPECT_TRUE(Vfx(c).confettiCannon->IsPlaying());
    c.h.StepSeconds(0.6);
    EXPECT_FALSE(Vfx(c).confettiCannon->IsPlaying()) << "the confetti stops five seconds after it began";

    // Next: a white fade, the save, the next level.
    c.Press(*first->nextButton);
    // Checked before waiting for the next level, while the fade that covers the change is the one
    // just begun by the press.
    EXPECT_EQ(Vfx(c).Fade()->maskImage->color.r, 1.0f);
    EXPECT_EQ(Vfx(c).Fade()->maskImage->color.g, 1.0f);
    // The raw pointer becomes a reference for this call; once it returns true the first controller
    // has been destroyed.
    ASSERT_TRUE(StepUntilNewLevel(c, first, "FixtureFire"));
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 1);
    EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 0);
    EXPECT_EQ(c.w.FindObjectOfType<flow::ResultSceneBehaviour>(), nullptr) << "the overlay went with its flow";
    EXPECT_EQ(c.w.FindObjectsOfType<flow::InGameFlowBehaviour>().size(), 1u) << "the old view was destroyed";
    EXPECT_EQ(c.w.GetSceneByName("FixtureHarbour"), nullptr);
    EXPECT_TRUE(Vfx(c).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Stacked(c.LevelMainCamera(), c.EffectCamera())) << "every level camera gets the effect camera";
    EXPECT_EQ(c.LogCount("[LV] 1 [SceneName] FixtureFire"), 1);

    // The next level is failed and retried from the failure panel.
    chaintest::FixtureController* second = c.Controller();
    c.h.StepSeconds(0.5);
    c.Press(*second->failRetryButton);
    ASSERT_TRUE(StepUntilNewLevel(c, second, "FixtureFire"));
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 1);
    EXPECT_EQ(c.Manager().UserData()->GameLv(), 1);
    EXPECT_EQ(c.SnapshotFields("FlowManagerBehaviour"),
              nlohmann::json({{"loadedScene", "FixtureFire"}, {"userLevel", 1}, {"tryCount", 1}}));
    EXPECT_EQ(c.FlowName(), "FlowInGame");
    EXPECT_EQ(Vfx(c).Fade()->maskImage->color.r, 1.0f) << "after the first win every fade is white";
    EXPECT_FALSE(Vfx(c).confettiCannon->IsPlaying());
    // The count was checked in memory above; the saved player is compared only after the
    // application has been told that it is paused.
    c.w.NotifyApplicationPause(true);
    EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 1);
    // Covers the whole run, so a line logged by the flow manager at any earlier step fails here.
    EXPECT_EQ(c.LogCount("[FlowManagerBehaviour]"), 0);
}

// Leaves a level by both pause-menu exits and then comes back through the title. The try count
// rises to 1 with the retry and to 2 with going home, though the player stays on level 0
// throughout.
TEST(ScreenChain, PauseRetryAndHomeEachEndATryThenTheTitleStartsTheLevelOnce) {
    Chain c;
    c.Start();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    c.h.StepSeconds(0.5);
    chaintest::FixtureController* first = c.Controller();
    // Values unlike a fresh player's, so the title's labels show that the earned progress was
    // carried over. With 50 of 100 experience the meter must be half its full width.
    first->User->AddExp(50);
    first->User->SetToken(25);

    c.Press(*first->pauseRetryButton);
    ASSERT_TRUE(StepUntilNewLevel(c, first, "FixtureHarbour"));
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 1);
    EXPECT_EQ(c.LogCount("[LV] 0 [SceneName] FixtureHarbour"), 2);

    chaintest::FixtureController* second = c.Controller();
    c.h.StepSeconds(0.5);
    c.Press(*second->pauseHomeButton);
    // Waits for the loaded scene's name as well as the flow, because the next line dereferences
    // that optional name.
    ASSERT_TRUE(StepUntil(c, [&] { return c.FlowName() == "FlowTitle" && c.Manager().CurrentLoadedSceneName(); }));
    EXPECT_EQ(*c.Manager().CurrentLoadedSceneName(), flow::FlowTitle::kTitleSceneName);
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 2) << "going home ends the attempt too";
    EXPECT_EQ(c.w.FindObjectOfType<flow::InGameFlowBehaviour>(), nullptr);
    EXPECT_EQ(c.w.GetSceneByName("FixtureHarbour"), nullptr);

    auto* title = c.w.FindObjectOfType<flow::TitleSceneBehaviour>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetLvText()->text, "1");
    EXPECT_EQ(title->GetExpText()->text, "50");
    EXPECT_EQ(title->GetExpMaxText()->text, "/ 100");
    EXPECT_EQ(title->GetRankNameText()->text, "Beginner");
    EXPECT_EQ(title->GetTokenText()->text, "25");
    EXPECT_FLOAT_EQ(title->GetProgressMeter()->GetGameObject().GetRectTransform()->SizeDelta().x,
                    title->MeterMaxSize().x * 0.5f);
    EXPECT_TRUE(Stacked(c.LevelMainCamera(), c.EffectCamera()));
    c.h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Vfx(c).Fade()->Alpha(), 0.0f) << "the title uncovers the screen";

    auto recorder = std::make_shared<haptics::HapticRecorder>(c.w.GetTime());
    title->GetHapticWrapper()->AttachHapticDevice(recorder);
    c.Press(*title->GetSettingsButton());
    c.h.Step();
    EXPECT_EQ(recorder->Played().size(), 1u);
    EXPECT_FALSE(title->IsLocked()) << "a settings press releases the lock at once";
    auto* settings = c.w.FindObjectOfType<ui::SettingsPanel>(true);
    ASSERT_TRUE(settings && settings->IsOpen()) << "and opens the settings panel";
    c.Press(*settings->closeButton);
    c.h.StepSeconds(1.0);
    // Drops the vibrations from visiting the settings, so that the count after the two taps starts
    // at zero.
    recorder->Clear();

    // The position is taken once, so both taps land on the same point even though the first one
    // locks the title and begins leaving it.
    const glm::vec2 play = c.ScreenCenter(title->GetTapScreenJudgeButton()->GetGameObject());
    c.h.Tap(play);
    EXPECT_TRUE(title->IsLocked());
    EXPECT_EQ(c.SnapshotFields("TitleSceneBehaviour"), nlohmann::json({{"locked", true}}));
    c.h.Tap(play);
    ASSERT_TRUE(StepUntilNewLevel(c, {}, "FixtureHarbour"));
    c.h.StepSeconds(1.0);
    EXPECT_EQ(recorder->Played().size(), 1u) << "two quick taps vibrate once";
    // The three lines are the first load, the pause-menu retry and this start from the title; a
    // second start from the second tap would make four.
    EXPECT_EQ(c.LogCount("[LV] 0 [SceneName] FixtureHarbour"), 3) << "and start the level once";
    EXPECT_EQ(c.w.GetSceneByName(flow::FlowTitle::kTitleSceneName), nullptr);
    EXPECT_EQ(c.w.FindObjectsOfType<chaintest::FixtureController>().size(), 1u);
}

}  // namespace
