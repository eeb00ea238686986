// The player bot plays the real game headless: the shipped levels, a level whose stage runs out of wins, one
// that fails, and one that cannot be won at all. Where a test plays by hand first, it presses at the rects the
// scene snapshot shows, as the bot does.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bot/PlayerBot.h"
#include "bot/ScreenView.h"
#include "common/DefineUserData.h"
#include "content/GameContent.h"
#include "engine/Snapshot.h"
#include "tests/testkit/DesignFixture.h"
#include "tests/testkit/Files.h"
#include "tests/testkit/Harness.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

namespace fs = std::filesystem;

using testkit::ReadFile;

// The game from its first start, on the shipped design or on a fixture design.
struct BotGame {
    testkit::TempDir data;
    testkit::TempDir assets;
    std::unique_ptr<testkit::Harness> h;

    explicit BotGame(const std::vector<testkit::DesignStage>& stages = {}) {
        if (!stages.empty()) testkit::WriteOneLevelDesign(assets.Path(), stages);
        h = std::make_unique<testkit::Harness>(
            engine::WorldOptions{.dataDir = data.Path(),
                                 .assetRoot = stages.empty() ? content::DefaultAssetRoot() : assets.Path(),
                                 .fallbackAssetRoot = content::ShippedAssetRoot()});
        content::RegisterContent(World());
        content::StartGame(World());
    }
    engine::World& World() { return h->World(); }
    bot::ScreenView Screen() { return bot::ScreenView::Read(engine::Snapshot::Take(World())); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            h->Step();
        }
        return done();
    }
    // Waits until the level takes a drag and its grid stands still.
    bool StepUntilPlayable() {
        return StepUntil(
            [&] {
                const bot::ScreenView view = Screen();
                return view.playing && view.fade <= 0.0f && view.panel == bot::ePanel::None && view.GridAtRest();
            },
            600);
    }
    const bot::ScreenItem& Item(const bot::ScreenView& view, eMergeItemType type, int grade, int nth = 0) {
        for (const bot::ScreenItem& item : view.items)
            if (item.type == type && item.grade == grade && nth-- == 0) return item;
        throw std::runtime_error("no such item on the screen");
    }
    // The button as the screen shows it (under the open panel, if any); the test fails when there is none.
    bot::ScreenButton Button(const std::string& name) {
        const bot::ScreenView view = Screen();
        const bot::ScreenButton* button = view.Button(name);
        if (!button) throw std::runtime_error("no " + name + " on the screen");
        return *button;
    }
    bot::PlayerBot& StartBot(int levels) {
        bot::PlayerBot& player = World().System<bot::PlayerBot>();
        player.Start({.levels = levels});
        return player;
    }
    // Runs the bot until it is done; a level takes well under a minute of play.
    bool PlayOut(bot::PlayerBot& player, int levels) {
        return StepUntil([&] { return player.Finished(); }, levels * 3600);
    }
    // The level events of the analytics log, as "event level attempt".
    std::vector<std::string> LevelEvents() {
        std::vector<std::string> events;
        std::istringstream lines(ReadFile(data.Path() / "analytics.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event.contains("level"))
                events.push_back(fmt::format("{} {} {}", event["event"].get<std::string>(), event["level"].get<int>(),
                                             event["attempt"].get<int>()));
        }
        return events;
    }
    // The player JSON the save file holds once the game has quit.
    nlohmann::json SavedPlayer() {
        World().NotifyApplicationQuit();
        const auto& settings = Define::SaveFileSettings::User();
        const userdata::SaveFile save(std::make_shared<userdata::PosixFileSystem>(), data.Path() / settings.path,
                                      settings.password);
        return nlohmann::json::parse(save.ReadString(Define::UserData::MustBeNotRename::JsonKey).value);
    }
};

TEST(PlayerBot, WinsTheFirstThreeShippedLevelsAndLeavesTheSaveAtLevelThree) {
    BotGame g;
    bot::PlayerBot& player = g.StartBot(3);
    ASSERT_TRUE(g.PlayOut(player, 3)) << "won " << player.LevelsWon();
    EXPECT_EQ(player.Failure(), "");
    EXPECT_EQ(player.LevelsWon(), 3);
    EXPECT_TRUE(g.World().QuitRequested());
    EXPECT_EQ(g.LevelEvents(),
              (std::vector<std::string>{"LevelStarted 1 1", "LevelCompleted 1 1", "LevelStarted 2 1",
                                        "LevelCompleted 2 1", "LevelStarted 3 1", "LevelCompleted 3 1"}));
    EXPECT_EQ(g.SavedPlayer()["state"]["gameLevel"], 3);
}

TEST(PlayerBot, TapsThroughTheTitleWhenThePlayerWentHome) {
    BotGame g;
    ASSERT_TRUE(g.StepUntilPlayable());
    g.h->Tap(g.Button("PauseButton").rect.Center());
    ASSERT_TRUE(g.StepUntil([&] { return g.Screen().panel == bot::ePanel::Pause; }, 120));
    g.h->StepSeconds(1.0);
    g.h->Tap(g.Button("HomeButton").rect.Center());
    ASSERT_TRUE(g.StepUntil([&] { return g.World().CurrentFlowName() == "FlowTitle" && !g.Screen().inLevel; }, 600));

    bot::PlayerBot& player = g.StartBot(1);
    ASSERT_TRUE(g.PlayOut(player, 2));
    EXPECT_EQ(player.Failure(), "");
    EXPECT_EQ(player.LevelsWon(), 1);
    EXPECT_EQ(g.LevelEvents(), (std::vector<std::string>{"LevelStarted 1 1", "LevelStarted 1 2", "LevelCompleted 1 2"}))
        << "the attempt left for the title was counted";
}

TEST(PlayerBot, PlaysTheLevelAgainFromThePauseMenuWhenAWrongMergeLeftNoWin) {
    // Two ships of grade 2 go straight to the two characters; merging them first leaves no second ship of grade 2
    // to make (the lesson's first stage shows no check marks, so the merge is allowed).
    BotGame g(std::vector<testkit::DesignStage>{{"A2\tA2\t\nA1\tA1\t\n\t\t", "A2\tA2"}});
    ASSERT_TRUE(g.StepUntilPlayable());
    const bot::ScreenView start = g.Screen();
    g.h->Drag(g.Item(start, eMergeItemType::Ship, 1, 0).rect.Center(),
              g.Item(start, eMergeItemType::Ship, 1, 1).rect.Center());
    ASSERT_TRUE(g.StepUntilPlayable());
    g.Item(g.Screen(), eMergeItemType::Ship, 2);  // the merge took

    bot::PlayerBot& player = g.StartBot(1);
    ASSERT_TRUE(g.PlayOut(player, 2));
    EXPECT_EQ(player.Failure(), "");
    EXPECT_EQ(player.LevelsWon(), 1);
    EXPECT_TRUE(g.World().GetLog().Contains("[Autoplay] no win is left on level 1 stage 1"));
    EXPECT_EQ(g.LevelEvents(),
              (std::vector<std::string>{"LevelStarted 1 1", "LevelStarted 1 2", "LevelCompleted 1 2"}));
    EXPECT_EQ(g.SavedPlayer()["state"]["tryLevelCount"], 0) << "a won level starts the count again";
}

TEST(PlayerBot, TapsTheFailurePanelsRetryAndWinsTheLevelThen) {
    BotGame g(std::vector<testkit::DesignStage>{{"S4\tA1\t\n\t\t\n\t\t", "A1"}});
    ASSERT_TRUE(g.StepUntilPlayable());
    const bot::ScreenView start = g.Screen();
    ASSERT_TRUE(start.rescueArea);
    g.h->Drag(g.Item(start, eMergeItemType::Shark, 3).rect.Center(), start.rescueArea->Center());
    ASSERT_TRUE(g.StepUntil([&] { return g.Screen().panel == bot::ePanel::Failure; }, 600));

    bot::PlayerBot& player = g.StartBot(1);
    ASSERT_TRUE(g.PlayOut(player, 2));
    EXPECT_EQ(player.Failure(), "");
    EXPECT_EQ(player.LevelsWon(), 1);
    EXPECT_TRUE(g.World().GetLog().Contains("[Autoplay] level 1 failed; playing it again"));
    EXPECT_EQ(g.LevelEvents(), (std::vector<std::string>{"LevelStarted 1 1", "LevelFailed 1 1", "LevelStarted 1 2",
                                                         "LevelCompleted 1 2"}));
}

TEST(PlayerBot, AScreenThatDisagreesWithItsPlanIsAnErrorLineAndItPlansAgain) {
    // The bot merges one pair of canoes; a finger it does not know of merges the other pair before its next look.
    BotGame g(std::vector<testkit::DesignStage>{{"A1\tA1\t\nA1\tA1\t\n\t\t", "A3"}});
    ASSERT_TRUE(g.StepUntilPlayable());
    g.h->ExpectError("[Autoplay] level 1 stage 1: after drag 1 of the plan the screen disagrees with the rules");
    bot::PlayerBot& player = g.StartBot(1);
    const auto sailboats = [&](const bot::ScreenView& view) {
        return std::count_if(view.items.begin(), view.items.end(), [](const bot::ScreenItem& item) {
            return item.type == eMergeItemType::Ship && item.grade == 1;
        });
    };
    ASSERT_TRUE(g.StepUntil(
        [&] {
            const bot::ScreenView view = g.Screen();
            return view.GridAtRest() && sailboats(view) == 1;
        },
        600));
    const bot::ScreenView view = g.Screen();
    g.h->Drag(g.Item(view, eMergeItemType::Ship, 0, 0).rect.Center(),
              g.Item(view, eMergeItemType::Ship, 0, 1).rect.Center());
    ASSERT_TRUE(g.PlayOut(player, 2));
    EXPECT_EQ(player.Failure(), "");
    EXPECT_EQ(player.LevelsWon(), 1);
    const auto& lines = g.World().GetLog().Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& line) {
                                return line.text.find("the screen disagrees with the rules") != std::string::npos;
                            }),
              1);
}

TEST(PlayerBot, PlaysTenShippedLevelsWithItsPlanAgreeingWithTheScreenAtEveryStep) {
    // Any disagreement is an error line, which fails the test.
    BotGame g;
    bot::PlayerBot& player = g.StartBot(10);
    ASSERT_TRUE(g.PlayOut(player, 10)) << "won " << player.LevelsWon();
    EXPECT_EQ(player.Failure(), "");
    EXPECT_EQ(player.LevelsWon(), 10);
}

TEST(PlayerBot, GivesUpWithAClearMessageOnAStageThatCannotBeWon) {
    BotGame g(std::vector<testkit::DesignStage>{{"\t\t\n\tA1\t\n\t\t", "A2"}});
    g.h->ExpectError("[Autoplay] level 1 stage 1 cannot be won, even played again from its start; the bot stops");
    bot::PlayerBot& player = g.StartBot(1);
    ASSERT_TRUE(g.PlayOut(player, 2));
    EXPECT_EQ(player.LevelsWon(), 0);
    EXPECT_EQ(player.Failure(), "level 1 stage 1 cannot be won, even played again from its start");
    EXPECT_TRUE(g.World().QuitRequested());
    // It tried once more the way a player would, through the pause menu's retry.
    EXPECT_EQ(g.LevelEvents(), (std::vector<std::string>{"LevelStarted 1 1", "LevelStarted 1 2"}));
}

}  // namespace
