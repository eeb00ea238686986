// A player who leaves the shipped game on its pause menu or its title screen leaves it with nothing to do: the
// world has nothing due, so a window sleeps until the next touch; the first touch then wakes it as usual.
#include <gtest/gtest.h>

#include <fstream>

#include "common/DefineUserData.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/Button.h"
#include "flow/TitleSceneBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "tests/content/ChainFixture.h"
#include "ui/OptionMenu.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

// A window sleeps at most this long at a time.
constexpr double kLongestSleep = 0.5;

std::shared_ptr<LevelDesignData> ShippedLevels() {
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson(nlohmann::json::parse(in)));
}

// A data folder whose player is at `level`.
std::filesystem::path PlayerAt(const testkit::TempDir& dir, int level) {
    const auto& settings = Define::SaveFileSettings::User();
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dir.Path() / settings.path,
                            settings.password);
    file.WriteString(Define::UserData::MustBeNotRename::JsonKey,
                     nlohmann::json({{"state", {{"name", "YOU"}, {"gameLevel", level}}}}).dump());
    return dir.Path();
}

struct ShippedGame : chaintest::Chain {
    ShippedGame() : Chain(std::nullopt, ShippedLevels()) {}
    explicit ShippedGame(const std::filesystem::path& folder) : Chain(folder, ShippedLevels()) {}
    template <class F>
    bool StepUntil(F&& done, double maxSeconds = 15.0) {
        for (int frame = 0; frame * testkit::Harness::kDelta < maxSeconds; ++frame) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }
    ingame::BrinvaleController* Level() const { return w.FindObjectOfType<ingame::BrinvaleController>(); }
    // After a few seconds the world waits for nothing within a window's longest sleep.
    bool SettlesIdle() {
        h.StepSeconds(3);
        return w.IdleFor() >= kLongestSleep;
    }
};

TEST(IdleGame, ThePauseMenuAndTheTitleScreenWaitForNothingAndATouchStillWorks) {
    ShippedGame game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.Level() && game.Level()->CanOpenPause(); }));
    EXPECT_EQ(game.w.IdleFor(), 0) << "the level's start is still running";

    ingame::BrinvaleController* level = game.Level();
    game.Press(*level->pauseButton);
    ASSERT_TRUE(level->IsPause);
    EXPECT_TRUE(game.SettlesIdle()) << "the pause menu keeps the world busy: " << game.w.IdleFor();

    game.Press(*level->optionMenu->homeButton);
    ASSERT_TRUE(game.StepUntil([&] { return game.w.FindObjectOfType<flow::TitleSceneBehaviour>() && !game.Level(); }));
    EXPECT_TRUE(game.SettlesIdle()) << "the title screen keeps the world busy: " << game.w.IdleFor();

    game.Press("TapToPlayButton");
    EXPECT_EQ(game.w.IdleFor(), 0) << "a tap to play starts nothing";
    EXPECT_TRUE(game.StepUntil([&] { return game.Level() && game.Level()->CanOpenPause(); }));
}

// The first level of each place, paused: nothing behind the menu keeps the world busy.
class IdlePause : public ::testing::TestWithParam<int> {};

TEST_P(IdlePause, NothingRunsBehindThePauseMenu) {
    testkit::TempDir folder;
    ShippedGame game(PlayerAt(folder, GetParam()));
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.Level() && game.Level()->CanOpenPause(); }));
    ASSERT_EQ(game.SnapshotFields("BrinvaleController")["gameLevel"], GetParam());
    game.h.StepSeconds(2);
    game.Press(*game.Level()->pauseButton);
    ASSERT_TRUE(game.Level()->IsPause);
    EXPECT_TRUE(game.SettlesIdle()) << "level " << GetParam() << ": " << game.w.IdleFor();
}

INSTANTIATE_TEST_SUITE_P(Places, IdlePause, ::testing::Values(0, 5, 8, 9, 12),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

TEST(IdleGame, TheTutorialFingerRestsUnderThePauseMenuAndMovesAgainOnResuming) {
    ShippedGame game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.Level() && game.Level()->CanOpenPause(); }));
    ingame::BrinvaleController* level = game.Level();
    engine::GameObject& finger = level->tutorialFinger->GetGameObject();
    ASSERT_TRUE(finger.ActiveInHierarchy()) << "the first level shows the tutorial finger";

    game.Press(*level->pauseButton);
    game.h.Step(30);
    EXPECT_FALSE(finger.ActiveInHierarchy());

    game.Press(*level->optionMenu->closeButton);
    ASSERT_FALSE(level->IsPause);
    EXPECT_TRUE(finger.ActiveInHierarchy());
    const glm::vec2 at = level->tutorialFinger->AnchoredPosition();
    game.h.Step(10);
    EXPECT_NE(level->tutorialFinger->AnchoredPosition(), at) << "the finger stands still after resuming";
}

}  // namespace
