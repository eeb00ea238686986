// The player bot run from the command line: it wins the levels asked for and exits 0, its recording replays
// without it to the same end, and bad use of its flags, or a level it cannot win, ends the run with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "common/DefineUserData.h"
#include "tests/sdl/AppProcess.h"
#include "tests/testkit/DesignFixture.h"
#include "tests/testkit/Files.h"
#include "tests/testkit/Harness.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

using sdltest::AppProcess;
namespace fs = std::filesystem;

using testkit::ReadFile;

// Reads the player record as text through the game's own save path and password, so that two runs
// can be compared character by character.
std::string SavedPlayer(const fs::path& dataDir) {
    const auto& settings = Define::SaveFileSettings::User();
    const userdata::SaveFile save(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path,
                                  settings.password);
    return save.ReadString(Define::UserData::MustBeNotRename::JsonKey).value;
}

class AppAutoplay : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing program gives one clear
    // message instead of a failure at each launch.
    void SetUp() override { ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first"; }
    testkit::TempDir _dir;
};

TEST_F(AppAutoplay, WinsTheLevelsAskedForExitsZeroAndItsRecordingReplaysWithoutTheBotToTheSameEnd) {
    const fs::path recording = _dir.Path() / "bot.txt";
    const fs::path botData = _dir.Path() / "bot";
    // No frame count is given: the bot ends the run itself once the one level is won.
    AppProcess played({"--headless", "--verbose", "--autoplay", "--autoplay-levels", "1", "--record",
                       recording.string(), "--dump-scene", (_dir.Path() / "bot.json").string(), "--data-dir",
                       botData.string()});
    ASSERT_EQ(played.Wait(), 0) << played.Err();
    std::smatch last;
    // Kept in a named string because the match holds iterators into it, and last[1] is still read
    // when the replay is started.
    const std::string out = played.Out();
    ASSERT_TRUE(std::regex_search(out, last, std::regex(R"(\[Autoplay\] 1 level won; quitting after frame (\d+))")))
        << out;
    EXPECT_NE(out.find("[Autoplay] level 1 won (1 of 1)"), std::string::npos) << out;
    EXPECT_NE(ReadFile(recording).find(" down "), std::string::npos) << "the bot plays by pointer events";

    // The replay gets its own empty data folder. On the bot's folder it would start from the save
    // with the first level already won, and the recorded drags would meet another level.
    const fs::path replayData = _dir.Path() / "replay";
    // The frame captured from the bot's last line becomes the replay's length, so both scene dumps
    // are taken at the same point of play.
    AppProcess replayed({"--headless", "--verbose", "--script", recording.string(), "--frames", last[1].str(),
                         "--dump-scene", (_dir.Path() / "replay.json").string(), "--data-dir", replayData.string()});
    ASSERT_EQ(replayed.Wait(), 0) << replayed.Err();
    EXPECT_EQ(replayed.Out().find("[Autoplay]"), std::string::npos);
    EXPECT_EQ(ReadFile(_dir.Path() / "replay.json"), ReadFile(_dir.Path() / "bot.json"));
    EXPECT_EQ(ReadFile(replayData / "analytics.jsonl"), ReadFile(botData / "analytics.jsonl"));
    // Analytics counts levels from one and the save from zero. Winning the first level is
    // therefore reported as "level":1, while the saved "gameLevel":1 points at the second level as
    // the next to play.
    EXPECT_NE(ReadFile(botData / "analytics.jsonl").find(R"({"event":"LevelCompleted","level":1,"attempt":1})"),
              std::string::npos);
    EXPECT_EQ(SavedPlayer(replayData), SavedPlayer(botData));
    EXPECT_NE(SavedPlayer(botData).find(R"("gameLevel":1,)"), std::string::npos) << SavedPlayer(botData);
}

TEST_F(AppAutoplay, BadUseOrALevelItCannotWinIsOneLineAndANonZeroExit) {
    const fs::path script = _dir.Path() / "taps.txt";
    // The script is valid in itself, so the refusal can come from nothing but its use together
    // with --autoplay.
    std::ofstream(script) << "1 down 10 10\n2 up 10 10\n";
    const fs::path unwinnable = _dir.Path() / "unwinnable";
    // A board of three by three cells with a single A1, while the stage asks for A2. A merge takes
    // two equal items, so no drag can bring the win.
    testkit::WriteOneLevelDesign(unwinnable, {{"\t\t\n\tA1\t\n\t\t", "A2"}});
    // Exit code 2 stands for flags that are refused, and 1 for a run that started and could not
    // reach its goal.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string expected;
    } cases[] = {
        {{"--autoplay-levels", "2"}, 2, "--autoplay-levels requires --autoplay"},
        {{"--autoplay", "--autoplay-levels", "0"}, 2, "must be a positive whole number up to 2147483647, not '0'"},
        {{"--autoplay", "--autoplay-levels", "two"}, 2, "must be a positive whole number up to 2147483647, not 'two'"},
        {{"--autoplay", "--autoplay-levels", "99999999999"},
         2,
         "must be a positive whole number up to 2147483647, not '99999999999'"},
        {{"--autoplay", "--script", script.string()}, 2, "excludes --autoplay"},
        {{"--autoplay", "--assets", unwinnable.string()},
         1,
         "[Autoplay] level 1 stage 1 cannot be won, even played again from its start; the bot stops"},
    };
    for (const auto& c : cases) {
        // The cases share one data folder. That does no harm to the last one, the one case that
        // gets as far as playing, because the five before it are refused at their flags.
        std::vector<std::string> args = {"--headless", "--data-dir", (_dir.Path() / "data").string()};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        AppProcess app(args);
        EXPECT_EQ(app.Wait(), c.exitCode) << c.expected;
        const std::string err = app.Err();
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // One newline in all: a usage text printed after the message would fail this.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
