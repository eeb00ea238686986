/*
 * Plays the game's scene chain end to end on BrinvaleController, from boot through play, result,
 * retry, pause and title, and checks what each step leaves in the save, the analytics log and the
 * snapshot. The tests share a two-level design and drive it as a player would, with pointer drags
 * and button presses, waiting after each action until its outcome shows. A test that spans several
 * launches hands one temporary folder to one RealChain after another, so that the save and the
 * event log carry over. Attempts are the common thread: the save counts the attempts that have
 * ended, and a level start reports that count plus one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DefineUserData.h"
#include "common/SaturatingMath.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "content/LevelScene.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Snapshot.h"
#include "engine/UI.h"
#include "flow/FlowTitle.h"
#include "flow/ResultSceneBehaviour.h"
#include "flow/TitleSceneBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "tests/content/ChainFixture.h"
#include "ui/FailedResultUI.h"
#include "ui/OptionMenu.h"
#include "ui/VfxManager.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"
#include "userdata/User.h"

namespace {

using chaintest::Chain;

// Two one-stage levels in the shipped harbour scene: the first is won by taking the sailboat in the middle to
// the waving character; the second holds a shark that fails the level when it is dropped on the characters.
std::shared_ptr<LevelDesignData> TwoHarbourLevels() {
    // Starting from the first shipped level keeps every header field that is not overwritten below
    // in the form the loader expects.
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json won = shipped["levels"][0];
    // Tabs part the columns and newlines the rows, so this is a 3x3 grid with A2 alone in the
    // middle. That is why the tests drag from Cell(1, 1).
    won["smallLevels"] = {{{"layoutText", "\t\t\n\tA2\t\n\t\t"}, {"targetItemText", "A2"}}};
    // A copy first: a one-element brace list of a json is that json itself to some compilers, not an array.
    const nlohmann::json firstPosition = won["largeLevelHeader"]["smallLvPositions"][0];
    // One position for one stage: the list is cut to the length of smallLevels.
    won["largeLevelHeader"]["smallLvPositions"] = nlohmann::json::array({firstPosition});
    nlohmann::json failed = won;
    // The second level starts as a copy of the first and replaces the item letters, because its
    // layout needs S for the shark next to A for the ship.
    failed["largeLevelHeader"]["itemTypeDefines"] = {{{"itemType", "Ship"}, {"settingChar", "A"}},
                                                     {{"itemType", "Shark"}, {"settingChar", "S"}}};
    // The middle row reads A1, S4, A1, so the shark stands in Cell(1, 1), the very cell that holds
    // the boat in the first level. The same drag therefore wins level index 0 and fails level
    // index 1.
    failed["smallLevels"] = {{{"layoutText", "\t\t\nA1\tS4\tA1\n\t\t"}, {"targetItemText", "A2"}}};
    // The order matters: index 0 is the level to win and index 1 the one to fail, and higher
    // indexes loop over these two.
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", {won, failed}}}));
}

// Adds to the shared fixture the two-level design and the waits and event lookups that tests
// replaying levels need.
struct RealChain : chaintest::LevelChain {
    // Giving the same folder to two chains in turn makes the second boot from what the first one
    // saved. The earlier chain should be gone by then, which is why the tests put it in a scope of
    // its own.
    explicit RealChain(std::optional<std::filesystem::path> folder = std::nullopt)
        : LevelChain(std::move(folder), TwoHarbourLevels()) {}

    // Waits until the old controller is gone and a level can be played. Without the check on
    // `previous`, the level being left could still count as playable and end the wait at once.
    // `previous` must be taken before the press that leaves the level.
    bool NewLevelPlayable(const engine::Ref<ingame::BrinvaleController>& previous) {
        return StepUntil([&] { return !previous && Playable(); });
    }
    // Copies the matching events in the order they were logged, so an index into the result is
    // also an order in time.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : AnalyticsEvents())
            if (e["event"] == name) out.push_back(e);
        return out;
    }
};

// A player saved at `level` (0-based, unlooped), at its first stage.
void WritePlayerAt(const std::filesystem::path& dataDir, int level) {
    // Uses the game's own path, password and key so that the boot reads this file as the player's
    // save. Call it before the chain starts.
    const auto& settings = Define::SaveFileSettings::User();
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path, settings.password);
    // Only the level and the stage are written. The tests rely on the missing try count being read
    // as zero, which makes the first attempt number 1.
    file.WriteString(Define::UserData::MustBeNotRename::JsonKey,
                     nlohmann::json({{"state", {{"gameLevel", level}, {"gameStage", 0}}}}).dump());
}

// Lists the attempt numbers of one kind of event over all launches in the folder. Comparing the
// whole list checks the count, the order and the absence of repeats in one go.
std::vector<int> Attempts(const RealChain& c, const std::string& event) {
    std::vector<int> out;
    for (const auto& e : c.AnalyticsEvents())
        if (e["event"] == event) out.push_back(e["attempt"]);
    return out;
}

// Drops the shark of the second level on the characters and waits for the failure panel.
ui::FailedResultUI* FailTheSharkLevel(RealChain& c) {
    // Works only while the second level is in play, where this cell holds the shark. Returns null
    // if the panel does not come in time: a fatal ASSERT needs a function returning void, so
    // callers assert on the result instead.
    c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
    ui::FailedResultUI* panel = nullptr;
    // The panel is looked up afresh on each pass, and the wait goes on until its retry button can
    // be pressed, as the panel may be found before that. The order of the conditions guards the
    // null pointers.
    if (!c.StepUntil([&] {
            panel = c.w.FindObjectOfType<ui::FailedResultUI>();
            return panel && panel->retryButton && panel->retryButton->IsActiveAndEnabled();
        }))
        return nullptr;
    c.h.StepSeconds(0.5);
    return panel;
}

// Traces four attempts at one level: 1 fails and the game quits, 2 fails and is retried, 3 is left
// for the title, 4 is under way at the end. The saved count goes 1, 2, 3 as they end, and each
// start reports the count plus one.
TEST(AttemptsOnTheRealController, EachEndsOnceHoweverItEndsAndNoAttemptNumberComesTwice) {
    testkit::TempDir dir;
    // Index 1 is the shark level, so an attempt can be failed whenever the test wants.
    WritePlayerAt(dir.Path(), 1);
    {
        // The scope ends this launch before the next chain opens the same folder.
        RealChain c(dir.Path());
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        ASSERT_NE(FailTheSharkLevel(c), nullptr);
        // The game quits (window closed, SIGTERM, the last of --frames) with the failure panel up.
        c.w.NotifyApplicationQuit();
        // The failure and the quit both touch this attempt, yet it must count once: 2 here would
        // make the next launch skip an attempt number.
        EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 1) << "the failed attempt is kept";
    }
    RealChain c(dir.Path());
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    // The log holds both launches: 1 from the first, 2 from this one.
    EXPECT_EQ(Attempts(c, "LevelStarted"), (std::vector<int>{1, 2})) << "the next launch plays the next attempt";

    // A retry after a failure counts that failure once.
    engine::Ref<ingame::BrinvaleController> second = c.Level();
    ui::FailedResultUI* panel = FailTheSharkLevel(c);
    ASSERT_NE(panel, nullptr);
    c.Press(*panel->retryButton);
    ASSERT_TRUE(c.NewLevelPlayable(second));
    // One failure from the earlier launch and one from this one. If the retry ended the failed
    // attempt a second time, this would be 3.
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 2);
    EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 2);

    // Leaving for the title from the pause menu ends the attempt too.
    engine::Ref<ingame::BrinvaleController> third = c.Level();
    c.Press(*third->pauseButton);
    c.h.StepSeconds(0.5);
    c.Press(*third->optionMenu->homeButton);
    // Waits for the old controller to go as well as for the title to come, so that the later wait
    // on `third` can only be met by a new level.
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::TitleSceneBehaviour>() != nullptr && !third; }));
    c.h.StepSeconds(0.5);
    c.Press("TapToPlayButton");
    ASSERT_TRUE(c.NewLevelPlayable(third));
    EXPECT_EQ(Attempts(c, "LevelStarted"), (std::vector<int>{1, 2, 3, 4}));
    // Attempt 3 was left from the pause menu: it uses up its number but is not reported as failed.
    EXPECT_EQ(Attempts(c, "LevelFailed"), (std::vector<int>{1, 2}));
}

// Three launches on one folder: a quit in play ends attempt 1, attempt 2 wins and the game quits
// on the result, and the third launch starts the next level at attempt 1. A quit that counted the
// won attempt again would make that last number 2.
TEST(AttemptsOnTheRealController, AQuitInPlayEndsTheAttemptAndAQuitOnTheSuccessPanelCountsNothing) {
    testkit::TempDir dir;
    {
        RealChain c(dir.Path());
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        c.w.NotifyApplicationQuit();
        EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 1);
    }
    {
        RealChain c(dir.Path());
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        // Level index 0 is in play, so this drag takes the sailboat to the characters and wins.
        c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
        ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::ResultSceneBehaviour>() != nullptr; }));
        c.w.NotifyApplicationQuit();
        // The player is already on the next level although the next button was not pressed.
        EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 1);
        EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 0) << "a won level starts the count again";
        EXPECT_EQ(Attempts(c, "LevelStarted"), (std::vector<int>{1, 2}));
        EXPECT_EQ(Attempts(c, "LevelCompleted"), (std::vector<int>{2}));
    }
    RealChain c(dir.Path());
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    EXPECT_EQ(Attempts(c, "LevelStarted"), (std::vector<int>{1, 2, 1})) << "the next level's first attempt";
}

TEST(PauseMenuOnTheRealController, ShowsThePlayersLevelAsTheCaptionDoesPastTheLoop) {
    testkit::TempDir dir;
    // Index 30 of a two-level design loops onto its first level.
    WritePlayerAt(dir.Path(), 30);
    RealChain c(dir.Path());
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    // 30 modulo 2 levels is 0, so the first design is played while the player's own level number
    // stays 31, the index plus one.
    EXPECT_EQ(c.Level()->LoopedLevel(), 0);
    EXPECT_EQ(c.SnapshotFields("ProgressStone")["caption"], "LEVEL 31");
    ingame::BrinvaleController* level = c.Level();
    c.Press(*level->pauseButton);
    c.h.StepSeconds(0.5);
    ASSERT_TRUE(level->optionMenu->GetGameObject().ActiveInHierarchy());
    // The menu shows the number alone, without the caption's word. A menu built from the looped
    // level would show 1.
    EXPECT_EQ(level->optionMenu->lvText->text, "31");
}

TEST(FocusOnTheRealController, LosingItPausesTheGameAndTakesNoInputUntilItComesBack) {
    RealChain c;
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    ingame::BrinvaleController* level = c.Level();
    // A finger holds the sailboat when another window takes the focus.
    c.h.PointerDown(c.Cell(1, 1));
    c.h.Step(2);
    c.h.PointerMove(c.Cell(1, 1) + glm::vec2(40.0f, 60.0f));
    c.h.Step(2);
    // The snapshot gives an array while an item is held and null otherwise. Asserting the grab
    // first keeps the null check below from passing for want of a grab.
    ASSERT_TRUE(c.SnapshotFields("BrinvaleController")["grabbed"].is_array());
    c.w.NotifyApplicationPause(true);
    c.h.Step();
    EXPECT_TRUE(c.SnapshotFields("BrinvaleController")["grabbed"].is_null()) << "the held item goes back";
    EXPECT_EQ(engine::Snapshot::Take(c.w)["appPaused"], true) << "the pause shows in the snapshot";
    // Read after the pause has taken hold, so that an exact comparison is possible later.
    const double before = c.w.GetTime().UnscaledTime();
    // Letting go over the rescue area is what wins this level. If the release were taken, now or
    // later, the saved level would move off 0.
    c.h.PointerUp(c.RescueArea());
    c.h.Step(30);
    c.Press(*level->pauseButton);
    c.h.Step(30);
    EXPECT_EQ(c.w.GetTime().UnscaledTime(), before) << "the game stands still";
    EXPECT_EQ(c.w.IdleFor(), engine::Time::kForever) << "a window sleeps until the next event";
    EXPECT_FALSE(level->optionMenu->GetGameObject().ActiveInHierarchy()) << "a press while unfocused does nothing";
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 0);

    c.w.NotifyApplicationPause(false);
    c.h.Step();
    EXPECT_GT(c.w.GetTime().UnscaledTime(), before);
    EXPECT_TRUE(c.Playable());
    // The same press that did nothing while unfocused now opens the menu, which shows that it was
    // the focus that held it back and not the button.
    c.Press(*level->pauseButton);
    c.h.StepSeconds(0.5);
    EXPECT_TRUE(level->optionMenu->GetGameObject().ActiveInHierarchy()) << "play resumes with the focus";
}

// Follows one player without a break: win level 1, fail level 2, retry it, leave for the title and
// come back. Events number levels from 1, so level index 1 is reported as 2.
TEST(ScreenChainOnTheRealController, WinsThenFailsAndRetriesWithTheTriesCountedAndReported) {
    RealChain c;
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    EXPECT_EQ(c.FlowName(), "FlowInGame");
    // The controller must live in the harbour scene itself, not in a scene loaded beside it.
    EXPECT_EQ(c.Level()->GetGameObject().GetScene()->Name(), content::kHarbourLevelSceneName);
    EXPECT_NE(c.Level()->User, nullptr);
    ASSERT_EQ(c.Events("LevelStarted").size(), 1u);
    EXPECT_EQ(c.Events("LevelStarted")[0]["attempt"], 1);

    // Won: the result overlay celebrates over the success panel, whose next button leads on.
    engine::Ref<ingame::BrinvaleController> first = c.Level();
    c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::ResultSceneBehaviour>() != nullptr; }));
    // The result flow is appended: its scene lies over the level, which is still loaded at this
    // point.
    EXPECT_EQ(c.FlowName(), "FlowResultUiAppend");
    EXPECT_TRUE(c.w.FindObjectOfType<ui::VfxManager>()->confettiCannon->IsPlaying());
    ASSERT_EQ(c.Events("LevelCompleted").size(), 1u);
    EXPECT_EQ(c.Events("LevelCompleted")[0]["attempt"], 1);
    c.h.StepSeconds(1.5);
    // The next button is found by its path under the panel, so renaming Card or NextButton breaks
    // this test.
    engine::Transform* next = c.w.Find("SuccessResultUI")->GetTransform().Find("Card/NextButton");
    ASSERT_NE(next, nullptr);
    c.Press(*next->GetGameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(c.NewLevelPlayable(first));
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 1);
    EXPECT_EQ(c.Level()->LoopedLevel(), 1);
    // The result scene must go together with the level it lay over.
    EXPECT_EQ(c.w.FindObjectOfType<flow::ResultSceneBehaviour>(), nullptr);

    // Failed: the shark goes to the characters; the failure panel's retry plays the level again.
    engine::Ref<ingame::BrinvaleController> second = c.Level();
    c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
    ui::FailedResultUI* failedPanel = nullptr;
    ASSERT_TRUE(c.StepUntil([&] {
        failedPanel = c.w.FindObjectOfType<ui::FailedResultUI>();
        return failedPanel && failedPanel->retryButton && failedPanel->retryButton->IsActiveAndEnabled();
    }));
    c.h.StepSeconds(0.5);
    c.Press(*failedPanel->retryButton);
    ASSERT_TRUE(c.NewLevelPlayable(second));
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 1);
    ASSERT_EQ(c.Events("LevelFailed").size(), 1u);
    EXPECT_EQ(c.Events("LevelFailed")[0]["level"], 2);
    EXPECT_EQ(c.Events("LevelFailed")[0]["attempt"], 1);
    // Three starts: level 1, level 2, and the retry of level 2 at index 2.
    ASSERT_EQ(c.Events("LevelStarted").size(), 3u);
    EXPECT_EQ(c.Events("LevelStarted")[2]["level"], 2);
    EXPECT_EQ(c.Events("LevelStarted")[2]["attempt"], 2) << "the retry is the second attempt";
    EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 1);

    // Pause, home: the title, and back into the same level, the attempt left for the title counted.
    engine::Ref<ingame::BrinvaleController> third = c.Level();
    c.Press(*third->pauseButton);
    c.h.StepSeconds(0.5);
    c.Press(*third->optionMenu->homeButton);
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::TitleSceneBehaviour>() != nullptr && !third; }));
    c.h.StepSeconds(0.5);
    // The count rises from 1 to 2: the failure, then the attempt left through the pause menu. It
    // is checked on the title, before a new attempt begins.
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 2);
    c.Press("TapToPlayButton");
    ASSERT_TRUE(c.NewLevelPlayable(third));
    EXPECT_EQ(c.Level()->LoopedLevel(), 1);
    // The title scene must be unloaded once play begins, or it would stay beside the level.
    EXPECT_EQ(c.w.GetSceneByName(flow::FlowTitle::kTitleSceneName), nullptr);
}

// Starts from a save with its numbers at the top of their types and plays a win, a failure and a
// retry, the steps that add to them. A sum that wrapped round would show as a negative number, so
// most checks look at the sign.
TEST(ScreenChainOnTheRealController, SavedValuesAtTheirLargestWinAndFailWithoutOverflowing) {
    testkit::TempDir dir;
    userdata::User saved;
    // The largest level a save holds is read as it is; the counts past their bounds are read at their bounds.
    saved.state.gameLevel = userdata::User::kMaxLevel - 1;
    saved.state.token = std::numeric_limits<int64_t>::max();
    saved.state.exp = std::numeric_limits<int64_t>::max();
    saved.state.tryLevelCount = std::numeric_limits<int>::max();
    // The save is written directly from the User's JSON, so the extreme values reach the boot as
    // they stand.
    userdata::SaveFile(std::make_shared<userdata::PosixFileSystem>(), dir.Path() / "user",
                       Define::SaveFileSettings::User().password)
        .WriteString(Define::UserData::MustBeNotRename::JsonKey, saved.ToJson());
    RealChain c(dir.Path());
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    const int level = c.Manager().UserData()->GameLv();
    ASSERT_EQ(level, userdata::User::kMaxLevel - 1);

    // A win onto the largest level there can be, whose looped level holds the shark: a failure and a retry.
    engine::Ref<ingame::BrinvaleController> first = c.Level();
    c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::ResultSceneBehaviour>() != nullptr; }));
    c.h.StepSeconds(1.5);
    engine::Transform* next = c.w.Find("SuccessResultUI")->GetTransform().Find("Card/NextButton");
    ASSERT_NE(next, nullptr);
    c.Press(*next->GetGameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(c.NewLevelPlayable(first));
    // The boot reads the saved values into their sound ranges; whatever they are, a win moves one level up and
    // no count wraps round.
    EXPECT_EQ(c.Manager().UserData()->GameLv(), common::SaturatingAdd(level, 1));
    // The token starts at the largest int64_t, where adding even 1 without saturating would leave
    // the range.
    EXPECT_GT(c.Manager().UserData()->Token(), 0) << "the reward never wraps round to a negative count";
    EXPECT_GE(c.Manager().UserData()->Exp(), 0);

    engine::Ref<ingame::BrinvaleController> second = c.Level();
    c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
    ui::FailedResultUI* failedPanel = nullptr;
    ASSERT_TRUE(c.StepUntil([&] {
        failedPanel = c.w.FindObjectOfType<ui::FailedResultUI>();
        return failedPanel && failedPanel->retryButton && failedPanel->retryButton->IsActiveAndEnabled();
    }));
    c.h.StepSeconds(0.5);
    c.Press(*failedPanel->retryButton);
    ASSERT_TRUE(c.NewLevelPlayable(second));
    EXPECT_EQ(c.Manager().UserData()->GameLv(), common::SaturatingAdd(level, 1)) << "a retry keeps the level";
    EXPECT_GE(c.Manager().UserData()->GetLevelTryNum(), 0);
    for (const auto& e : c.AnalyticsEvents()) {
        // Not every event carries a level; those without one have nothing to check here.
        if (!e.contains("level")) continue;
        // Both numbers are reported as a stored value plus one, the place where a stored maximum
        // would overflow. They are read as int64_t so that the test does not narrow them itself.
        EXPECT_GT(e["level"].get<int64_t>(), 0) << e;
        EXPECT_GT(e["attempt"].get<int64_t>(), 0) << e;
    }
    EXPECT_GE(c.SavedPlayer()["state"]["gameLevel"].get<int64_t>(), level);
}

}  // namespace
