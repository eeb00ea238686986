// The designer's loop, run as a designer would: the game started at a chosen level and stage, and level sources
// edited under a running game, which plays the edit, or shows where it is broken, without a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/sdl/AppProcess.h"
#include "tests/sdl/SceneReading.h"
#include "tests/testkit/Harness.h"

namespace {

namespace fs = std::filesystem;
using sdltest::AppProcess;
using sdltest::GridItems;
using sdltest::ReadFile;

// The controller's level and stage (from 0) in a snapshot, as "level stage"; "" without a level in play.
std::string LevelAndStage(const nlohmann::json& snapshot) {
    for (const auto& o : snapshot["objects"])
        if (o["active"] && o["components"].contains("BrinvaleController")) {
            const auto& controller = o["components"]["BrinvaleController"];
            return std::to_string(controller["gameLevel"].get<int>()) + " " +
                   std::to_string(controller["gameStage"].get<int>());
        }
    return "";
}

// What the asset error panel shows ("" while hidden).
std::string PanelText(const nlohmann::json& snapshot) {
    for (const auto& o : snapshot["objects"])
        if (o["components"].contains("AssetErrorPanelBehaviour"))
            return o["components"]["AssetErrorPanelBehaviour"]["text"].get<std::string>();
    return "";
}

// Polls the log until it holds `line` (a fragment) `count` times, for up to 30 s.
bool LogShows(const fs::path& log, const std::string& line, int count = 1) {
    for (int i = 0; i < 3000; ++i) {
        const std::string text = ReadFile(log);
        int seen = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++seen;
        if (seen >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class DesignerLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first";
        // The lesson alone: its first stage holds one Ship of grade 2 in the middle of a 3 x 3 grid.
        fs::create_directories(Levels());
        fs::copy(testkit::SourceDir() / "content" / "levels" / "01-harbour-lessons", Lesson(),
                 fs::copy_options::recursive);
    }
    fs::path Levels() const { return _dir.Path() / "levels"; }
    fs::path Lesson() const { return Levels() / "01-lesson"; }
    fs::path Log() const { return _dir.Path() / "game.log"; }
    fs::path Snapshot() const { return _dir.Path() / "scene.json"; }

    // Starts the game headless on the level sources, watching them, and waits until the lesson is in play.
    std::unique_ptr<AppProcess> StartWatching() {
        auto game = std::make_unique<AppProcess>(std::vector<std::string>{
            "--headless", "--levels", Levels().string(), "--watch", "--data-dir", (_dir.Path() / "data").string(),
            "--log", Log().string(), "--dump-scene", Snapshot().string()});
        EXPECT_TRUE(LogShows(Log(), "[SceneName] HarbourLevel")) << game->Err();
        return game;
    }
    // Ends the game as a designer closing it would, and reads the scene it left.
    nlohmann::json Stop(AppProcess& game) {
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(), 0) << game.Err();
        return nlohmann::json::parse(ReadFile(Snapshot()), nullptr, false);
    }
    testkit::TempDir _dir;
};

TEST_F(DesignerLoop, AnEditedStagePlaysInTheRunningGame) {
    auto game = StartWatching();
    // The Ship moves to the top-left corner and a second one joins it, as a designer's editor saves the file.
    Write(Lesson() / "stage1.tsv", "A2\t\t\n\t\t\n\t\tA1\n");
    ASSERT_TRUE(LogShows(Log(), "[LevelWatch] the rebuilt level plays")) << ReadFile(Log());
    const nlohmann::json scene = Stop(*game);
    EXPECT_EQ(GridItems(scene), (std::vector<std::string>{"0,0 Ship 1", "2,2 Ship 0"}));
    EXPECT_EQ(LevelAndStage(scene), "0 0");
    EXPECT_EQ(PanelText(scene), "");
}

TEST_F(DesignerLoop, ABrokenEditShowsWhereItIsBrokenWhileTheLastGoodLevelPlaysOn) {
    auto game = StartWatching();
    // An unknown character in the second row's middle cell.
    Write(Lesson() / "stage1.tsv", "\t\t\n\tZ2\t\n\t\t\n");
    ASSERT_TRUE(LogShows(Log(), "stage1.tsv:2:2: ")) << ReadFile(Log());
    const nlohmann::json broken = Stop(*game);
    EXPECT_EQ(GridItems(broken), (std::vector<std::string>{"1,1 Ship 1"})) << "the last good grid plays on";
    const std::string shown = PanelText(broken);
    EXPECT_NE(shown.find("The edited levels cannot be played"), std::string::npos) << shown;
    EXPECT_NE(shown.find("stage1.tsv:2:2:"), std::string::npos) << shown;

    // Started on the broken file, the game plays the shipped lesson and shows the error; fixed, the error goes and
    // the fixed level plays.
    fs::remove(Log());
    game = StartWatching();
    ASSERT_TRUE(LogShows(Log(), "stage1.tsv:2:2: ")) << ReadFile(Log());
    Write(Lesson() / "stage1.tsv", "\t\t\n\t\tA2\n\t\t\n");
    ASSERT_TRUE(LogShows(Log(), "[LevelWatch] the rebuilt level plays")) << ReadFile(Log());
    const nlohmann::json fixed = Stop(*game);
    EXPECT_EQ(GridItems(fixed), (std::vector<std::string>{"2,1 Ship 1"}));
    EXPECT_EQ(PanelText(fixed), "");
}

struct StartCase {
    const char* what;
    std::vector<std::string> flags;
    std::string levelAndStage;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class DesignerStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(DesignerStart, TheGameStartsAtTheChosenLevelAndStage) {
    ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first";
    testkit::TempDir dir;
    const fs::path snapshot = dir.Path() / "scene.json";
    std::vector<std::string> args{"--headless",
                                  "--frames",
                                  "240",
                                  "--dump-scene",
                                  snapshot.string(),
                                  "--data-dir",
                                  (dir.Path() / "data").string()};
    args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());
    AppProcess game(args);
    ASSERT_EQ(game.Wait(), 0) << game.Err();
    EXPECT_EQ(LevelAndStage(nlohmann::json::parse(ReadFile(snapshot))), GetParam().levelAndStage);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DesignerStart,
    ::testing::Values(StartCase{"level 3", {"--level", "3"}, "2 0"},
                      StartCase{"level 12 stage 2", {"--level", "12", "--stage", "2"}, "11 1"},
                      StartCase{"the last level's last stage", {"--level", "30", "--stage", "4"}, "29 3"}));

TEST(DesignerStartRefused, ALevelOrStageTheGameLacksIsOneLineAndExitTwo) {
    ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first";
    testkit::TempDir dir;
    for (const auto& [flags, message] : {std::pair{std::vector<std::string>{"--level", "31"},
                                                   "brinvale: --level: there is no level 31; the game has 30\n"},
                                         std::pair{std::vector<std::string>{"--level", "1", "--stage", "3"},
                                                   "brinvale: --stage: level 1 has no stage 3; it has 2\n"}}) {
        std::vector<std::string> args{"--headless", "--frames", "2", "--data-dir", (dir.Path() / "data").string()};
        args.insert(args.end(), flags.begin(), flags.end());
        AppProcess game(args);
        EXPECT_EQ(game.Wait(), 2);
        EXPECT_EQ(game.Err(), message);
    }
}

}  // namespace
