// Two games on one data folder, and a data folder that cannot be written, run as real processes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "tests/sdl/AppProcess.h"
#include "tests/testkit/Harness.h"

namespace {

using sdltest::AppProcess;

// A file that is missing or cannot be opened gives an empty string, so the counts made from it are
// 0 and the expectation fails, with nothing thrown.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

class AppDataFolder : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
    // program path.
    void SetUp() override { ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first"; }
    testkit::TempDir _dir;
};

TEST_F(AppDataFolder, ASecondGameRefusesTheFolderAndALockLeftByAKilledGameIsTaken) {
    const std::string data = (_dir.Path() / "data").string();
    // No frame limit is given, so this game is still running when the second one starts, and it
    // ends only by the signal below.
    AppProcess first({"--headless", "--autoplay", "--data-dir", data});
    // It holds the folder once its boot has saved the player.
    for (int i = 0; i < 600 && !std::filesystem::exists(_dir.Path() / "data" / "user"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop above gives up after 600 polls of 20 ms, about 12 s; this line turns that timeout
    // into a failure.
    ASSERT_TRUE(std::filesystem::exists(_dir.Path() / "data" / "user"));

    AppProcess second({"--headless", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(second.Wait(), 5);
    EXPECT_NE(second.Err().find("another Brinvale (process "), std::string::npos) << second.Err();
    EXPECT_NE(second.Err().find("is playing on the data folder " + data), std::string::npos) << second.Err();
    EXPECT_EQ(Count(ReadFile(_dir.Path() / "data" / "analytics.jsonl"), "GameStart"), 1)
        << "the second game started nothing on the folder";

    first.Signal(SIGKILL);
    // SIGKILL is 9, so 137 is expected. Waiting also makes sure the first process is gone before
    // the third starts on the same folder.
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    // Without this check the third game could pass merely because the folder held no lock at all.
    ASSERT_TRUE(std::filesystem::exists(_dir.Path() / "data" / "lock")) << "the killed game's lock file stays";
    AppProcess third({"--headless", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(third.Wait(), 0) << third.Err();
    // One start comes from the killed game and one from the third; the refused game added none.
    EXPECT_EQ(Count(ReadFile(_dir.Path() / "data" / "analytics.jsonl"), "GameStart"), 2);
}

TEST_F(AppDataFolder, ProgressThatCannotBeSavedIsShownInPlayAndEndsTheRunWithStatusOne) {
    // A data folder that cannot be made: its path runs through a file.
    std::ofstream(_dir.Path() / "file") << "a file";
    // A path through a regular file fails even for root, which a folder with its write permission
    // removed would not do.
    const std::string data = (_dir.Path() / "file" / "data").string();
    const auto snapshot = _dir.Path() / "scene.json";
    AppProcess app({"--headless", "--frames", "90", "--data-dir", data, "--dump-scene", snapshot.string()});
    EXPECT_EQ(app.Wait(), 1);
    EXPECT_NE(app.Err().find("the last progress could not be saved in " + data), std::string::npos) << app.Err();
    std::ifstream in(snapshot);
    const nlohmann::json scene = nlohmann::json::parse(in);
    // Stays false when no object carries the banner, so the last expectation also catches a
    // missing one.
    bool shown = false;
    for (const auto& object : scene["objects"])
        if (object["components"].contains("PlayerNoticeBanner")) {
            const auto& banner = object["components"]["PlayerNoticeBanner"];
            shown = banner["shown"] == true;
            ASSERT_FALSE(banner["texts"].empty());
            EXPECT_NE(banner["texts"][0].get<std::string>().find("Your progress could not be saved"),
                      std::string::npos);
        }
    EXPECT_TRUE(shown) << "the notice is on the screen";
}

}  // namespace
