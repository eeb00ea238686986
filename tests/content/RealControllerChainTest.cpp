#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "common/DefineUserData.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "content/LevelScene.h"
#include "engine/Camera.h"
#include "engine/Input.h"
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
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json won = shipped["levels"][0];
    won["smallLevels"] = {{{"layoutText", "\t\t\n\tA2\t\n\t\t"}, {"targetItemText", "A2"}}};
    // A copy first: a one-element brace list of a json is that json itself to some compilers, not an array.
    const nlohmann::json firstPosition = won["largeLevelHeader"]["smallLvPositions"][0];
    won["largeLevelHeader"]["smallLvPositions"] = nlohmann::json::array({firstPosition});
    nlohmann::json failed = won;
    failed["largeLevelHeader"]["itemTypeDefines"] = {{{"itemType", "Ship"}, {"settingChar", "A"}},
                                                     {{"itemType", "Shark"}, {"settingChar", "S"}}};
    failed["smallLevels"] = {{{"layoutText", "\t\t\nA1\tS4\tA1\n\t\t"}, {"targetItemText", "A2"}}};
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", {won, failed}}}));
}

struct RealChain : chaintest::LevelChain {
    explicit RealChain(std::optional<std::filesystem::path> folder = std::nullopt)
        : LevelChain(std::move(folder), TwoHarbourLevels()) {}

    bool NewLevelPlayable(const engine::Ref<ingame::BrinvaleController>& previous) {
        return StepUntil([&] { return !previous && Playable(); });
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : AnalyticsEvents())
            if (e["event"] == name) out.push_back(e);
        return out;
    }
};

TEST(ScreenChainOnTheRealController, WinsThenFailsAndRetriesWithTheTriesCountedAndReported) {
    RealChain c;
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    EXPECT_EQ(c.FlowName(), "FlowInGame");
    EXPECT_EQ(c.Level()->GetGameObject().GetScene()->Name(), content::kHarbourLevelSceneName);
    EXPECT_NE(c.Level()->User, nullptr);
    ASSERT_EQ(c.Events("LevelStarted").size(), 1u);
    EXPECT_EQ(c.Events("LevelStarted")[0]["attempt"], 1);

    // Won: the result overlay celebrates over the success panel, whose next button leads on.
    engine::Ref<ingame::BrinvaleController> first = c.Level();
    c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::ResultSceneBehaviour>() != nullptr; }));
    EXPECT_EQ(c.FlowName(), "FlowResultUiAppend");
    EXPECT_TRUE(c.w.FindObjectOfType<ui::VfxManager>()->confettiCannon->IsPlaying());
    ASSERT_EQ(c.Events("LevelCompleted").size(), 1u);
    EXPECT_EQ(c.Events("LevelCompleted")[0]["attempt"], 1);
    c.h.StepSeconds(1.5);
    engine::Transform* next = c.w.Find("SuccessResultUI")->GetTransform().Find("Card/NextButton");
    ASSERT_NE(next, nullptr);
    c.Press(*next->GetGameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(c.NewLevelPlayable(first));
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 1);
    EXPECT_EQ(c.Level()->LoopedLevel(), 1);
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
    ASSERT_EQ(c.Events("LevelStarted").size(), 3u);
    EXPECT_EQ(c.Events("LevelStarted")[2]["level"], 2);
    EXPECT_EQ(c.Events("LevelStarted")[2]["attempt"], 2) << "the retry is the second attempt";
    c.w.NotifyApplicationPause(true);
    EXPECT_EQ(c.SavedPlayer()["state"]["tryLevelCount"], 1);

    // Pause, home: the title, and back into the same level with the try count kept.
    engine::Ref<ingame::BrinvaleController> third = c.Level();
    c.Press(*third->pauseButton);
    c.h.StepSeconds(0.5);
    c.Press(*third->optionMenu->homeButton);
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::TitleSceneBehaviour>() != nullptr && !third; }));
    c.h.StepSeconds(0.5);
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 1);
    c.Press("TapToPlayButton");
    ASSERT_TRUE(c.NewLevelPlayable(third));
    EXPECT_EQ(c.Level()->LoopedLevel(), 1);
    EXPECT_EQ(c.w.GetSceneByName(flow::FlowTitle::kTitleSceneName), nullptr);
}

TEST(ScreenChainOnTheRealController, SavedValuesAtTheirLargestWinAndFailWithoutOverflowing) {
    testkit::TempDir dir;
    userdata::User saved;
    saved.state.gameLevel = std::numeric_limits<int>::max() - 1;
    saved.state.token = std::numeric_limits<int64_t>::max();
    saved.state.exp = std::numeric_limits<int64_t>::max();
    saved.state.tryLevelCount = std::numeric_limits<int>::max();
    userdata::SaveFile(std::make_shared<userdata::PosixFileSystem>(), dir.Path() / "user",
                       Define::SaveFileSettings::User().password)
        .WriteString(Define::UserData::MustBeNotRename::JsonKey, saved.ToJson());
    RealChain c(dir.Path());
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    const int level = c.Manager().UserData()->GameLv();
    ASSERT_GE(level, 0);

    // A win onto the largest level there can be, whose looped level holds the shark: a failure and a retry.
    engine::Ref<ingame::BrinvaleController> first = c.Level();
    c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::ResultSceneBehaviour>() != nullptr; }));
    c.h.StepSeconds(1.5);
    engine::Transform* next = c.w.Find("SuccessResultUI")->GetTransform().Find("Card/NextButton");
    ASSERT_NE(next, nullptr);
    c.Press(*next->GetGameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(c.NewLevelPlayable(first));
    EXPECT_EQ(c.Manager().UserData()->GameLv(), std::numeric_limits<int>::max());
    EXPECT_EQ(c.Manager().UserData()->Token(), std::numeric_limits<int64_t>::max()) << "the reward stops at the top";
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
    EXPECT_EQ(c.Manager().UserData()->GameLv(), std::numeric_limits<int>::max()) << "a retry keeps the level";
    EXPECT_GE(c.Manager().UserData()->GetLevelTryNum(), 0);
    for (const auto& e : c.AnalyticsEvents()) {
        if (!e.contains("level")) continue;
        EXPECT_GT(e["level"].get<int64_t>(), 0) << e;
        EXPECT_GT(e["attempt"].get<int64_t>(), 0) << e;
    }
    EXPECT_GE(c.SavedPlayer()["state"]["gameLevel"].get<int64_t>(), level);
}

}  // namespace
