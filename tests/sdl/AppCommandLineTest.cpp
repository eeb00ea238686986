// The brinvale program's command line, run as a player or a CI job would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/sdl/PngFile.h"
#include "tests/sdl/AppProcess.h"
#include "tests/testkit/Harness.h"

namespace {

using sdltest::AppProcess;

// Gives each test its own temporary folder for data, screenshots and logs. Runs started within one
// test share that folder, so a later run finds the save an earlier one left.
class AppCommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first"; }
    std::string DataDir() const { return (_dir.Path() / "data").string(); }
    testkit::TempDir _dir;
};

TEST_F(AppCommandLine, HeadlessRunWritesAFullSizeScreenshotOfTheSystemScene) {
    const auto shot = _dir.Path() / "out.png";
    // The frame count bounds the run; without it or --seconds a headless run goes on until it is
    // signalled.
    AppProcess app({"--headless", "--frames", "30", "--screenshot", shot.string(), "--data-dir", DataDir()});
    ASSERT_EQ(app.Wait(), 0) << app.Err();
    const auto image = engine::sdl::LoadPng(shot);
    EXPECT_EQ(image.width, 1080);
    EXPECT_EQ(image.height, 1920);
}

TEST_F(AppCommandLine, ScreenshotFolderGetsEveryNthFrame) {
    const auto dir = _dir.Path() / "shots";
    // Half a second at 60 frames a second is 30 frames, so every tenth gives 10, 20 and 30.
    // Numbering starts at one and the last frame is included.
    AppProcess app({"--headless", "--seconds", "0.5", "--screenshot-dir", dir.string(), "--screenshot-every", "10",
                    "--data-dir", DataDir()});
    ASSERT_EQ(app.Wait(), 0) << app.Err();
    for (const char* name : {"frame-000010.png", "frame-000020.png", "frame-000030.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir / "frame-000040.png")) << "0.5 s at 1/60 is 30 frames";
}

TEST_F(AppCommandLine, HelpListsEveryFlagAndTheScriptFormat) {
    AppProcess app({"--help"});
    ASSERT_EQ(app.Wait(), 0);
    const std::string help = app.Out();
    // A flag added to the program belongs in this list too, since the loop checks just the names
    // written here.
    for (const char* flag :
         {"--headless",   "--frames",          "--seconds",          "--fixed-dt",   "--seed",   "--data-dir",
          "--screenshot", "--screenshot-dir",  "--screenshot-every", "--script",     "--log",    "--font",
          "--emoji-font", "--dump-scene",      "--dump-dir",         "--dump-every", "--record", "--assets",
          "--autoplay",   "--autoplay-levels", "--levels",           "--watch",      "--level",  "--stage",
          "--renderer"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    EXPECT_NE(help.find("FRAME down|move|up X Y"), std::string::npos);
}

TEST_F(AppCommandLine, HelpIsGroupedNamesFilesAndFoldersAndFitsEightyColumns) {
    AppProcess app({"--help"});
    ASSERT_EQ(app.Wait(), 0);
    const std::string help = app.Out();
    std::istringstream lines(help);
    // The length is counted in bytes, so a character outside ASCII takes more than one of the
    // eighty.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    for (const char* group : {"\nPlay:\n", "\nTesting:\n", "\nTools:\n"})
        EXPECT_NE(help.find(group), std::string::npos) << group;
    // No flag may describe its value as plain TEXT; the names checked below say whether a folder,
    // a file or a number is wanted.
    EXPECT_EQ(help.find("TEXT"), std::string::npos) << help;
    for (const char* named : {"--data-dir DIR", "--screenshot FILE", "--assets DIR", "--frames N"})
        EXPECT_NE(help.find(named), std::string::npos) << named;
}

TEST_F(AppCommandLine, StandardOutputCarriesTheLogOnlyWithVerbose) {
    // Both settings run the same five frames, so the flag alone accounts for the difference in
    // output.
    for (const bool verbose : {false, true}) {
        std::vector<std::string> args{"--headless", "--frames", "5", "--data-dir", DataDir()};
        if (verbose) args.push_back("--verbose");
        AppProcess app(args);
        ASSERT_EQ(app.Wait(), 0) << app.Err();
        // Comparing with the flag checks both directions: the line must be there with --verbose
        // and must be absent without it.
        EXPECT_EQ(app.Out().find("[Attribution]") != std::string::npos, verbose) << app.Out();
        if (!verbose) {
            // Stricter than the missing tag: without --verbose not a single character may reach
            // standard output.
            EXPECT_EQ(app.Out(), "");
        }
    }
}

// One refused value: the flag, what is passed to it and the words the error must contain.
struct NumberFlagCase {
    const char* flag;
    const char* value;
    const char* answer;
};

void PrintTo(const NumberFlagCase& c, std::ostream* os) { *os << c.flag << " " << c.value; }

// Takes the program check and data folder from AppCommandLine, while the second base adds
// GetParam, so these cases run beside the plain tests of the same fixture.
class AppNumberFlags : public AppCommandLine, public ::testing::WithParamInterface<NumberFlagCase> {};

TEST_P(AppNumberFlags, AnswerWhatANumberMustBe) {
    const NumberFlagCase& c = GetParam();
    AppProcess app({"--headless", c.flag, c.value, "--data-dir", DataDir()});
    EXPECT_EQ(app.Wait(), 2);
    const std::string err = app.Err();
    EXPECT_NE(err.find(c.answer), std::string::npos) << err;
    // The message has to name the flag as well as the rule, since a command line may carry several
    // numbers.
    EXPECT_NE(err.find(c.flag), std::string::npos) << err;
    EXPECT_LT(err.size(), 200u) << "one short line: " << err;
}

// The values are ones a lenient parser lets through. C's strtod would read "0x10" as 16, skip the
// space in " 2", and accept "+2" and "nan". 1e-400 lies below the smallest double and would become
// 0, and the 23 digit frame count overflows any built-in integer.
INSTANTIATE_TEST_SUITE_P(Flags, AppNumberFlags,
                         ::testing::Values(NumberFlagCase{"--frames", "abc", "must be a positive whole number"},
                                           NumberFlagCase{"--frames", "0", "must be a positive whole number"},
                                           NumberFlagCase{"--frames", "2.5", "must be a positive whole number"},
                                           NumberFlagCase{"--frames", "99999999999999999999999",
                                                          "must be a positive whole number"},
                                           NumberFlagCase{"--dump-every", "-3", "must be a positive whole number"},
                                           NumberFlagCase{"--seconds", "abc", "must be a positive number"},
                                           NumberFlagCase{"--fixed-dt", "0", "must be a positive number"},
                                           NumberFlagCase{"--seconds", "0x10", "must be a positive number"},
                                           NumberFlagCase{"--seconds", "+2", "must be a positive number"},
                                           NumberFlagCase{"--seconds", " 2", "must be a positive number"},
                                           NumberFlagCase{"--seconds", "nan", "must be a positive number"},
                                           NumberFlagCase{"--fixed-dt", "1e-400", "must be a positive number"}));

TEST_F(AppCommandLine, WithoutADisplayItSaysSoAndPointsToHeadless) {
    // The three variables are passed without a value, so a display or video driver set on the
    // machine running the tests cannot open a window and hide the error.
    AppProcess app({"--data-dir", DataDir()},
                   {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
    // A code of its own, apart from 2 for bad arguments and 1 for a run that fails.
    EXPECT_EQ(app.Wait(), 3);
    EXPECT_NE(app.Err().find("no display was found"), std::string::npos) << app.Err();
    EXPECT_NE(app.Err().find("--headless"), std::string::npos) << app.Err();
}

TEST_F(AppCommandLine, BadInputIsOneLineAndANonZeroExit) {
    const auto script = _dir.Path() / "script.txt";
    std::ofstream(script) << "1 down 10 10\n# fine so far\n2 press 10 10\n";
    // A folder cannot be made inside a plain file, whoever runs the test.
    const auto blocked = (script / "out.png").string();
    // Code 2 answers arguments or a script that are wrong in themselves, including an asset folder
    // that does not exist. Code 1 answers fonts, screenshots and logs that cannot be opened or
    // made. A new case should keep to that split.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string expected;
    } cases[] = {
        {{"--headless", "--frames", "2", "--script", script.string()}, 2, "script.txt:3: unknown action 'press'"},
        {{"--headless", "--frames", "2", "--script", (_dir.Path() / "missing.txt").string()},
         2,
         "missing.txt: cannot be read"},
        {{"--headless", "--bogus"}, 2, "--bogus"},
        {{"--headless", "--frames", "2", "--renderer", "vulkan"}, 2, "--renderer"},
        {{"--headless", "--frames", "2", "--seconds", "1"}, 2, "excludes"},
        {{"--headless", "--screenshot-dir", _dir.Path().string()}, 2, "--screenshot-every"},
        {{"--headless", "--frames", "2", "--font", "/nonexistent/font.ttf"}, 1, "'/nonexistent/font.ttf'"},
        {{"--headless", "--frames", "2", "--screenshot", blocked}, 1, "cannot be made"},
        {{"--headless", "--frames", "2", "--font", script.string()}, 1, "cannot be opened"},
        {{"--headless", "--frames", "2", "--log", blocked}, 1, "the log file"},
        {{"--headless", "--frames", "2", "--assets", (_dir.Path() / "nowhere").string()}, 2, "--assets"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.arguments;
        // The data folder is added after the case's own arguments, so each case lists just what it
        // is about.
        args.insert(args.end(), {"--data-dir", DataDir()});
        AppProcess app(args);
        EXPECT_EQ(app.Wait(), c.exitCode) << c.expected;
        const std::string err = app.Err();
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // Counting newlines holds the error to a single line, even where a library underneath has
        // more to say.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(AppCommandLine, AnotherAssetFolderPlaysAndItsMalformedAssetShowsOnScreenAndInTheLog) {
    // The folder holds one settings asset, malformed; the rest come from the game's own assets.
    const auto assets = _dir.Path() / "assets";
    std::filesystem::create_directories(assets / "Settings");
    // 1e400 is well-formed JSON but beyond the largest double, about 1.8e308. It stands on the
    // second line after two spaces, the quoted key, a colon and a space, which makes 13
    // characters, so the error expected below names column 14.
    std::ofstream(assets / "Settings" / "AdMediationSettings.json") << "{\n  \"_sdkKey\": 1e400\n}\n";
    const auto shot = _dir.Path() / "out.png";
    // The folder can be named by flag or by environment variable, and both ways must give the same
    // error, log and picture.
    for (const bool byEnvironment : {false, true}) {
        std::vector<std::string> args{"--headless",  "--frames",   "5",       "--screenshot",
                                      shot.string(), "--data-dir", DataDir(), "--verbose"};
        if (!byEnvironment) args.insert(args.end(), {"--assets", assets.string()});
        AppProcess app(args, byEnvironment ? AppProcess::Environment{{"BRINVALE_ASSETS", assets.string()}}
                                           : AppProcess::Environment{});
        // A headless run is a check, so the asset error fails it, after the frames it was asked for.
        ASSERT_EQ(app.Wait(), 1) << app.Err();
        EXPECT_NE(app.Err().find((assets / "Settings" / "AdMediationSettings.json").string() +
                                 " at line 2, column 14: number overflow parsing '1e400'"),
                  std::string::npos)
            << app.Err();
        // The log gives the token's length in place of its text, and the expected line holds it to
        // that.
        EXPECT_NE(app.Out().find("[Attribution] Start appToken=(29 characters)"), std::string::npos)
            << "the attribution settings the folder lacks come from the game's own assets";
        // The error panel across the top of the screen: dark red behind light text, the rest of the screen not.
        const auto image = engine::sdl::LoadPng(shot);
        // The sample lies 10 pixels from the right edge and 8 from the top. Much red with little
        // green tells the dark red panel from a grey or white area.
        const glm::ivec4 panel = image.Channels(1070, 8);
        EXPECT_GT(panel.r, 80);
        EXPECT_LT(panel.g, 30);
        // A second sample far down the screen, without which a picture that is red all over would
        // pass.
        const glm::ivec4 below = image.Channels(1070, 1000);
        EXPECT_LT(below.r, 60);
    }
}

// How many times the player was written, by the log the run kept.
int SavesLogged(const std::filesystem::path& log) {
    // A log that cannot be opened yields no lines and so counts as 0 saves. Callers therefore
    // compare two counts rather than trust one.
    std::ifstream in(log);
    int saves = 0;
    for (std::string line; std::getline(in, line);) saves += line.starts_with("[SAVE_JSON]") ? 1 : 0;
    return saves;
}

// Waits until the run has drawn frame `n` into `frames`; a loaded machine running the sanitizer build may take
// long, so only a run that stopped drawing waits out the minute.
bool DrewFrame(const std::filesystem::path& frames, int n) {
    // Pads the number to six digits as the program does: 2 has one digit, so five zeros go before
    // it and the name is frame-000002.png. The subtraction is unsigned, so n must have at most six
    // digits.
    const std::string name = "frame-" + std::string(6 - std::to_string(n).size(), '0') + std::to_string(n) + ".png";
    // 6000 waits of 10 ms make the minute. The file is looked for before each wait, so a frame
    // already drawn returns at once.
    for (int i = 0; i < 6000 && !std::filesystem::exists(frames / name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Looks once more, so a frame that arrived during the last wait still counts.
    return std::filesystem::exists(frames / name);
}

// Neither --frames nor --seconds is passed, so nothing but the signal can end these runs.
TEST_F(AppCommandLine, TerminationSignalEndsAnEndlessHeadlessRunCleanlyAndSavesFirst) {
    // SIGHUP comes when the terminal closes; a SIGPIPE sent from outside asks the same.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        // Frames written to a folder show that the loop runs (its signal handlers are in place by then).
        const auto frames = _dir.Path() / ("frames-" + std::to_string(signal));
        // Folder and log carry the signal's number. Sharing them would let the frames of an
        // earlier run satisfy the wait below before the new run has its handlers in place.
        const auto log = _dir.Path() / ("log-" + std::to_string(signal));
        AppProcess app({"--headless", "--screenshot-dir", frames.string(), "--screenshot-every", "1", "--data-dir",
                        DataDir(), "--log", log.string()});
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(DrewFrame(frames, 2)) << app.Err();
        // The run may have saved while starting up, so the count is taken just before the signal
        // and has to grow after it.
        const int savedBefore = SavesLogged(log);
        app.Signal(signal);
        // Exit code 0 means the program ended by its own quit path; a process killed by the signal
        // would not report that.
        EXPECT_EQ(app.Wait(), 0) << "signal " << signal << ": " << app.Err();
        EXPECT_GT(SavesLogged(log), savedBefore) << "signal " << signal << ": the quit path saves the player";
    }
}

// Writing to a pipe without a reader raises SIGPIPE in the writer, yet the same signal sent from
// outside asks the game to quit. The game has to tell the two apart, and this test holds it to the
// first half.
TEST_F(AppCommandLine, AClosedLogPipeNeverEndsTheGame) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const auto frames = _dir.Path() / "frames";
    // Standard output leads into the closed pipe, so the log file is what remains to show the
    // saves.
    const auto log = _dir.Path() / "log";
    // The child prints into the write end. This process closes its own copies of both ends
    // afterwards, so that no reader is left.
    AppProcess app({"--headless", "--screenshot-dir", frames.string(), "--screenshot-every", "1", "--data-dir",
                    DataDir(), "--log", log.string()},
                   {}, ends[1]);
    ::close(ends[1]);
    // Whoever read the game's output has gone: every line it prints from now on meets a closed pipe.
    ::close(ends[0]);
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(DrewFrame(frames, 2)) << app.Err();
    // Waiting for a much later frame shows that the loop outlived its failed prints; frame 2 alone
    // might have been drawn before any of them.
    ASSERT_TRUE(DrewFrame(frames, 60)) << "the game goes on: " << app.Err();
    const int savedBefore = SavesLogged(log);
    // A real request to quit must still work after the broken pipe, with the player saved on the
    // way out.
    app.Signal(SIGTERM);
    EXPECT_EQ(app.Wait(), 0) << app.Err();
    EXPECT_GT(SavesLogged(log), savedBefore);
}

}  // namespace
