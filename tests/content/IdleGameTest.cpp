// A player who leaves the shipped game on its pause menu or its title screen leaves it with nothing to do: the
// world has nothing due, so a window sleeps until the next touch; the first touch then wakes it as usual.
#include <gtest/gtest.h>

#include <fstream>

#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/Button.h"
#include "flow/TitleSceneBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "tests/content/ChainFixture.h"
#include "ui/OptionMenu.h"

namespace {

// A window sleeps at most this long at a time.
constexpr double kLongestSleep = 0.5;

std::shared_ptr<LevelDesignData> ShippedLevels() {
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson(nlohmann::json::parse(in)));
}

struct ShippedGame : chaintest::Chain {
    ShippedGame() : Chain(std::nullopt, ShippedLevels()) {}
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
