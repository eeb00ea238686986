// brinvale: plays the game in a window, or headless with a software renderer and no display.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/DataFolderLock.h"
#include "app/LevelWatch.h"
#include "app/QuitSignal.h"
#include "app/StartingPoint.h"
#include "bot/PlayerBot.h"
#include "common/CommandLine.h"
#include "common/PlayerNotices.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "content/LevelThemes.h"
#include "engine/World.h"
#include "engine/sdl/BackendError.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/PointerScript.h"
#include "engine/sdl/Runner.h"
#include "monkey/Monkey.h"
#include "userdata/SaveManagerBehaviour.h"
#ifdef __EMSCRIPTEN__
#include "web/BrowserRun.h"
#endif

namespace {

// Exit codes: a clean run, a failure while running (fonts, drawing, files), bad arguments or script, no display.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Separate from the general failure status, so a calling script can tell a machine without a
// display from a broken run.
constexpr int kExitNoDisplay = 3;
// The browser build has no exit status to give, so only the desktop run uses this one.
[[maybe_unused]] constexpr int kExitMonkeyFound = 4;
// Given when DataFolderLock::Take refuses the folder, before a window is opened.
constexpr int kExitDataFolderBusy = 5;
// The monkey's runs: this long unless told, drawn at a quarter of the reference size.
constexpr int64_t kMonkeyFrames = 3000;
// 270 x 480 is a quarter of 1080 x 1920 on each side, which keeps the 9:16 shape with a sixteenth
// of the pixels.
constexpr int kMonkeyDrawWidth = 270;
constexpr int kMonkeyDrawHeight = 480;

// Tries XDG_DATA_HOME, then HOME, then the current folder. A variable that is set but empty counts
// as unset. With XDG_DATA_HOME=/data the answer is /data/brinvale.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brinvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brinvale";
    return std::filesystem::current_path() / "brinvale-data";
}

// The window's place is kept in the preferences as "x y width height".
constexpr const char* kWindowPlaceKey = "WindowPlace";

// Read straight from the preferences file, before the world (which owns the preferences) exists; a file that
// cannot be read is the world's to report.
std::optional<engine::sdl::WindowPlace> RememberedWindowPlace(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "prefs.json");
    // The last argument turns parse exceptions off, so a missing, empty or malformed file gives a
    // discarded value, which the is_object test below turns away.
    const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
    // The type is tested before get, which throws on a value that is not a string. main calls this
    // outside its try block, so an exception here would end the program without a message of its
    // own.
    if (!prefs.is_object() || !prefs.contains(kWindowPlaceKey) || !prefs[kWindowPlaceKey].is_string())
        return std::nullopt;
    std::istringstream text(prefs[kWindowPlaceKey].get<std::string>());
    engine::sdl::WindowPlace place;
    // All four numbers must parse: "10 20 800" answers nothing rather than a place without a
    // height.
    if (!(text >> place.x >> place.y >> place.width >> place.height)) return std::nullopt;
    return place;
}

// Unused in the browser build: the page places its canvas itself.
[[maybe_unused]] void RememberWindowPlace(engine::World& world, const engine::sdl::Runner& runner) {
    // Without a placement to keep, the place stored by an earlier run stays in the preferences.
    const auto place = runner.WindowPlacement();
    if (!place) return;
    // The order and the spaces must match what RememberedWindowPlace reads back at the next start.
    world.GetPreferences().SetString(kWindowPlaceKey,
                                     fmt::format("{} {} {} {}", place->x, place->y, place->width, place->height));
    world.GetPreferences().Save();
}

// Hands the code back so that a caller can report and leave in one statement, `return Fail(...)`.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "brinvale: %s\n", message.c_str());
    return code;
}

}  // namespace

// Works in a fixed order: parse the options, check fonts, script and folders, lock the data
// folder, then build the world, move the save if asked, start the game and run it. What can be
// refused early is refused before the window opens, and each failure leaves through its own exit
// status.
int main(int argc, char** argv) {
    CLI::App app{
        "Brinvale - a merge-and-rescue puzzle game for phones, played here with the mouse as the finger. Without "
        "--headless it opens a portrait window as large as the screen allows (F11 or Alt+Enter: full screen)."};
    cli::UseStandardHelp(app, "brinvale");
    bool headless = false;
    bool verbose = false;
    int64_t frames = 0;
    double seconds = 0;
    double fixedDt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string dataDir, logFile, screenshot, screenshotDir, scriptFile, font, emojiFont, dumpScene, dumpDir, record,
        assetDir, gameDataDir, levelSources;
    bool watch = false;
    int64_t screenshotEvery = 0;
    int64_t dumpEvery = 0;
    bool autoplay = false;
    int autoplayLevels = 0;
    uint64_t monkeySeed = 0;
    const std::string play = "Play", testing = "Testing", tools = "Tools";
    app::StartingPoint start;

    app.add_option("--data-dir", dataDir,
                   "Folder for the save file, preferences and logs (default ~/.local/share/brinvale)")
        ->type_name("DIR")
        ->group(play);
    app.add_option("--datadir", gameDataDir,
                   "The game's own data, laid out as an installed share/brinvale (default: found beside the program)")
        ->type_name("DIR")
        ->check(cli::ExistingFolder())
        ->group(play);
    app.add_option("--font", font, "Text font file (else BRINVALE_FONT, else DejaVu Sans)")
        ->type_name("FILE")
        ->group(play);
    app.add_option("--emoji-font", emojiFont,
                   "Colour emoji font file (else BRINVALE_EMOJI_FONT, else Noto Color Emoji)")
        ->type_name("FILE")
        ->group(play);
    app.add_flag("--verbose", verbose, "Print the game's log on standard output")->group(play);
    app.add_option("--log", logFile, "Also append the log lines to FILE")->type_name("FILE")->group(play);
    std::string renderer = "auto";
    app.add_option("--renderer", renderer,
                   "How a window draws: gpu (the graphics card), software (on the window's surface, redrawing only "
                   "what changed) or auto (the card unless its driver draws in software too; the default)")
        ->type_name("KIND")
        ->check(CLI::IsMember({"auto", "software", "gpu"}))
        ->group(play);

    app.add_flag("--headless", headless, "Run without a display: software drawing offscreen, silent sound")
        ->group(testing);
    // The option's handle is kept so that --seconds can exclude it; both end up in run.frames,
    // which holds one limit.
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames (default: run until quit)")
                          ->type_name("N")
                          ->check(cli::PositiveWholeNumber())
                          ->group(testing);
    app.add_option("--seconds", seconds, "Stop after S seconds of frame time (S / fixed-dt frames; not with --frames)")
        ->type_name("S")
        ->check(cli::PositiveNumber())
        ->excludes(framesOpt)
        ->group(testing);
    // The handle is kept because the value alone cannot tell a given 1/60 from the default, and a
    // window run treats the two differently.
    auto* dtOpt = app.add_option("--fixed-dt", fixedDt,
                                 "Seconds per frame (default 1/60; a window measures frame time unless given)")
                      ->type_name("S")
                      ->check(cli::PositiveNumber())
                      ->group(testing);
    // The handle tells a given --seed 1 from the default 1, which the monkey's seed may replace.
    auto* seedOpt = app.add_option("--seed", seed,
                                   "Seed of the world's random generator (default 1; the monkey's seed with --monkey)")
                        ->type_name("N")
                        ->group(testing);
    app.add_option("--screenshot", screenshot, "Write the last frame to FILE as a 1080 x 1920 PNG")
        ->type_name("FILE")
        ->group(testing);
    auto* dirOpt =
        app.add_option("--screenshot-dir", screenshotDir, "Write frames as PNGs into DIR (with --screenshot-every)")
            ->type_name("DIR")
            ->group(testing);
    auto* everyOpt =
        app.add_option("--screenshot-every", screenshotEvery, "Write every Nth frame into --screenshot-dir")
            ->type_name("N")
            ->check(cli::PositiveWholeNumber())
            ->group(testing);
    // A need runs one way only, so both directions are declared. Either option alone is then a
    // parse error instead of a folder that stays empty.
    dirOpt->needs(everyOpt);
    everyOpt->needs(dirOpt);
    app.add_option("--dump-scene", dumpScene, "Write a JSON snapshot of the scene to FILE after the last frame")
        ->type_name("FILE")
        ->group(testing);
    auto* dumpDirOpt = app.add_option("--dump-dir", dumpDir, "Write scene snapshots into DIR (with --dump-every)")
                           ->type_name("DIR")
                           ->group(testing);
    auto* dumpEveryOpt = app.add_option("--dump-every", dumpEvery, "Write every Nth frame's snapshot into --dump-dir")
                             ->type_name("N")
                             ->check(cli::PositiveWholeNumber())
                             ->group(testing);
    dumpDirOpt->needs(dumpEveryOpt);
    dumpEveryOpt->needs(dumpDirOpt);
    app.add_option("--record", record, "Write every pointer event and key press the game receives to FILE, as a script")
        ->type_name("FILE")
        ->group(testing);
    auto* scriptOpt =
        app.add_option("--script", scriptFile, "Play pointer events and key presses from FILE (format below)")
            ->type_name("FILE")
            ->group(testing);

    app.add_option("--levels", levelSources,
                   "Play the levels built from the level folders of DIR (as brinvale-levels build does)")
        ->type_name("DIR")
        ->check(cli::ExistingFolder())
        ->group(tools);
    app.add_flag("--watch", watch,
                 "Rebuild the levels when a file under the level folders (--levels, else the source tree's) or "
                 "the asset folder changes, and play the running level again from its stage; a broken edit shows "
                 "its error on screen while the last good level plays")
        ->group(tools);
    // The lower bound of 1 keeps the zero-based index in MoveSaveTo from going negative, and the
    // upper bound keeps the number within the int it is stored in.
    auto* levelOpt = app.add_option("--level", start.level, "Start at level N (from 1): the save moves there")
                         ->type_name("N")
                         ->check(cli::PositiveWholeNumber(std::numeric_limits<int>::max()))
                         ->group(tools);
    // The save is moved only when --level is given, so a lone --stage is refused here rather than
    // silently ignored.
    app.add_option("--stage", start.stage, "With --level: start at stage S of it (from 1; default 1)")
        ->type_name("S")
        ->check(cli::PositiveWholeNumber(std::numeric_limits<int>::max()))
        ->needs(levelOpt)
        ->group(tools);
    app.add_option("--assets", assetDir,
                   "Play the data assets of DIR (as BRINVALE_ASSETS does); assets it lacks come from the game's own")
        ->type_name("DIR")
        ->check(cli::ExistingFolder())
        ->group(tools);
    auto* autoplayOpt = app.add_flag("--autoplay", autoplay,
                                     "Let the player bot play: it reads the screen, plans each stage with the stage "
                                     "solver and plays by pointer events only (not with --script)")
                            ->excludes(scriptOpt)
                            ->group(tools);
    app.add_option("--autoplay-levels", autoplayLevels,
                   "With --autoplay: quit with status 0 once N levels are won (default: play until quit)")
        ->type_name("N")
        ->check(cli::PositiveWholeNumber(std::numeric_limits<int>::max()))
        ->needs(autoplayOpt)
        ->group(tools);
    // The monkey makes its own input and picks its own starting level, so the options that would
    // supply either are refused beside it.
    auto* monkeyOpt = app.add_option("--monkey", monkeySeed,
                                     "Random play seeded by SEED, looking for faults (3000 frames unless --frames or "
                                     "--seconds; the run starts at a level the seed picks when the data folder is "
                                     "new); prints one 'monkey ...' summary line, exit status 4 on a fault")
                          ->type_name("SEED")
                          ->excludes(scriptOpt)
                          ->excludes(autoplayOpt)
                          ->excludes(levelOpt)
                          ->group(tools);
    app.footer(std::string("Script lines: ") + engine::sdl::PointerScript::kFormat +
               ".\nExample: 10 down 540 960 then 12 up 540 960 taps the screen's centre.\n"
               "Exit status: 0 clean run, 1 failure while running (also a headless run that reported an asset "
               "error, or progress that could not be saved), 2 bad arguments or script, 3 no display, 4 the monkey "
               "found a fault, 5 another game plays on the data folder.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests leave parse as exceptions, and exit prints their text and
        // gives status 0. Both types derive from ParseError, so their handlers must come before
        // its handler or they would count as bad arguments.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        return Fail(kExitUsage, message + " (see brinvale --help)");
    }
    // Installed before the slow loading starts, so a Ctrl+C during it is kept in a flag for the
    // frame loop to find.
    app::InstallQuitSignalHandlers();

    engine::sdl::RunOptions run;
    run.headless = headless;
    run.fixedDelta = fixedDt;
    run.fixedDeltaInWindow = dtOpt->count() > 0;
    // A part of a frame counts as a whole one: 1.5 seconds at 0.4 is 3.75, so 4 frames. The small
    // subtraction absorbs rounding in the division, so that 120.0000000001 gives 120 and not 121.
    // Without --seconds the --frames value is used, where 0 means no limit.
    run.frames = seconds > 0 ? static_cast<int64_t>(std::ceil(seconds / fixedDt - 1e-9)) : frames;
    run.screenshot = screenshot;
    run.screenshotDir = screenshotDir;
    run.screenshotEvery = screenshotEvery;
    run.dumpScene = dumpScene;
    run.dumpDir = dumpDir;
    run.dumpEvery = dumpEvery;
    run.record = record;
    run.seed = seed;
    run.renderer = renderer == "gpu"        ? engine::sdl::eRendererChoice::Gpu
                   : renderer == "software" ? engine::sdl::eRendererChoice::Software
                                            : engine::sdl::eRendererChoice::Auto;
    // A plain function pointer, polled by the run; the signal handler itself only sets the flag
    // this reads.
    run.stopRequested = &app::QuitSignalReceived;
    const bool monkey = monkeyOpt->count() > 0;
    if (monkey) {
        // Both copies must change together, since run.seed goes to the runner and seed to the
        // world's options. A given --seed keeps its value for both, while the monkey still plays
        // from its own seed.
        if (seedOpt->count() == 0) seed = run.seed = monkeySeed;
        // Still zero when neither --frames nor --seconds set a limit; a monkey run needs one in
        // order to end by itself.
        if (run.frames == 0) run.frames = kMonkeyFrames;
        run.headlessWidth = kMonkeyDrawWidth;
        run.headlessHeight = kMonkeyDrawHeight;
    }

    engine::sdl::FontSettings fontSettings = engine::sdl::FontSettings::FromEnvironment();
    // Applied after the environment was read, so a font named on the command line wins over
    // BRINVALE_FONT.
    if (!font.empty()) fontSettings.textFont = font;
    if (!emojiFont.empty()) fontSettings.emojiFont = emojiFont;
    std::string fontError;
    auto fonts = engine::sdl::FontLocator::Locate(fontSettings, engine::sdl::FontSearch::Standard(), fontError);
    if (!fonts) return Fail(kExitFailure, fontError);
    run.fonts = *fonts;

    if (!scriptFile.empty()) {
        try {
            run.script = engine::sdl::PointerScript::Load(scriptFile);
        } catch (const engine::sdl::ScriptError& e) {
            // A script that cannot be loaded counts as a bad argument, so it is turned into status
            // 2 here; the general handler at the end of main would answer 1.
            return Fail(kExitUsage, std::string("script ") + e.what());
        }
    }
    // These files are written at the end of the run, so their folders are made now and a failure
    // shows before play instead of after it. A bare file name has no parent folder and needs
    // nothing made.
    for (const auto& [file, what] : {std::pair{screenshot, "screenshot"}, std::pair{dumpScene, "snapshot"}}) {
        if (file.empty()) continue;
        const auto parent = std::filesystem::path(file).parent_path();
        std::error_code ec;
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        // The result of making the folder is judged by this test rather than by the error code,
        // which also refuses a path where a plain file stands.
        if (!parent.empty() && !std::filesystem::is_directory(parent))
            return Fail(kExitFailure, std::string("the ") + what + " folder '" + parent.string() + "' cannot be made");
    }
    // The variable matters only when --assets is absent, and an empty one counts as unset.
    // --assets needs no such test, since the parser has already checked that its folder exists.
    if (const char* env = std::getenv("BRINVALE_ASSETS");
        assetDir.empty() && env && *env && !std::filesystem::is_directory(env))
        return Fail(kExitUsage, std::string("BRINVALE_ASSETS: '") + env + "' is not a folder");
    // Opening in append mode creates a missing file and keeps the lines of an existing one. The
    // stream closes at once, and the log's own sink is made later.
    if (!logFile.empty() && !std::ofstream(logFile, std::ios::app))
        return Fail(kExitFailure, "the log file '" + logFile + "' cannot be opened for writing");

    const content::GameData data = gameDataDir.empty() ? content::GameData::Find() : content::GameData::In(gameDataDir);
    run.window.icon = data.icon;
    const std::filesystem::path dataFolder = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    // Declared outside the try block, so it is destroyed after the runner and the world. The
    // folder thus stays locked until they have finished with it, on an exception too.
    app::DataFolderLock dataFolderLock;
    // Comes before the preferences or the save are read, so a second game stops here without
    // having read or changed either. Take also creates the folder when it is missing.
    if (std::string busy; !dataFolderLock.Take(dataFolder, busy)) return Fail(kExitDataFolderBusy, busy);
    run.window.place = RememberedWindowPlace(dataFolder);
    run.window.remembered = true;
    try {
        // Made before the world, so in a desktop run the world is destroyed first, while the
        // runner still exists.
        auto runner = std::make_unique<engine::sdl::Runner>(run);
        engine::WorldOptions options;
        options.dataDir = dataFolder;
        // A folder given with --assets wins over the environment, and the game's own assets are
        // the last choice.
        options.assetRoot =
            !assetDir.empty() ? std::filesystem::path(assetDir) : content::AssetRootFromEnvironment(data.assets);
        options.fallbackAssetRoot = data.assets;
        options.seed = seed;
        // Standard output is the player's: the log goes there only when asked for; errors always reach standard error.
        options.logSinks.push_back(verbose ? engine::Log::StdoutSink() : engine::Log::ErrorSink());
        if (!logFile.empty()) options.logSinks.push_back(engine::Log::FileSink(logFile));
#ifdef __EMSCRIPTEN__
        options.dataWritten = &web::StoreDataFile;
#endif
        // Passes a number from 0 to 39 taken from the seed, so seed 83 passes 3 and the same seed
        // repeats the same start. It runs before the world is made on that folder.
        if (monkey) monkey::PrepareDataFolder(options.dataDir, static_cast<int>(monkeySeed % 40));
        auto world = std::make_unique<engine::World>(options);
        content::RegisterContent(*world);
        if (watch || !levelSources.empty()) {
            app::LevelWatchOptions watching;
            // With --watch alone the levels come from the level folders in the game data. If that
            // path is empty as well, LevelWatch takes the design from the assets.
            watching.levelSources = !levelSources.empty() ? std::filesystem::path(levelSources) : data.levelSources;
            watching.assets = options.assetRoot;
            watching.watch = watch;
            for (const content::LevelTheme& theme : content::LevelThemes()) watching.scenes.insert(theme.sceneName);
            // Runs before the --level check and before StartGame, so both find the rebuilt design
            // under its resource path.
            world->System<app::LevelWatch>().Start(watching);
        }
        // The save moves before the game reads it, checked against the levels this run plays.
        if (levelOpt->count() > 0) {
            const auto design = world->GetResources().Load<LevelDesignData>("LvData/LevelConfig");
            if (!design) return Fail(kExitFailure, "--level: the game's level design cannot be read");
            // Leaves before StartGame, so a refused level or stage never falls back to playing
            // from the old position.
            if (const auto refused = app::MoveSaveTo(start, options.dataDir, *design))
                return Fail(kExitUsage, *refused);
        }
        content::StartGame(*world);
        [[maybe_unused]] monkey::Monkey* monkeyPlayer = nullptr;
        if (monkey) {
            monkeyPlayer = &world->System<monkey::Monkey>();
            monkeyPlayer->Start(monkeySeed);
        }
        [[maybe_unused]] bot::PlayerBot* player = nullptr;
        if (autoplay) {
            player = &world->System<bot::PlayerBot>();
            // Without --autoplay-levels this is 0, which lets the bot play until the run is quit.
            player->Start({.levels = autoplayLevels});
        }
#ifdef __EMSCRIPTEN__
        // The page's animation frames run the game from here on; main returns and the page lives on.
        web::RunInBrowser(std::move(runner), std::move(world));
#else
        runner->Run(*world);
        // Needs the runner still alive, and stands before the checks below so that the window's
        // place is kept even when one of them returns a failure status.
        RememberWindowPlace(*world, *runner);
        // The first check that fails decides the status, so a monkey's fault gives 4 even if an
        // asset error or a failed save came with it. Findings go to standard output with their
        // seed, so that a run can be repeated.
        if (monkeyPlayer) {
            for (const std::string& finding : monkeyPlayer->Figures().findings)
                std::printf("monkey finding: seed %llu %s\n", static_cast<unsigned long long>(monkeySeed),
                            finding.c_str());
            std::printf("%s\n", monkeyPlayer->Summary().c_str());
            if (!monkeyPlayer->Figures().Clean()) return kExitMonkeyFound;
        }
        // A bot that gave up has said why, in one line on the error channel.
        if (player && !player->Failure().empty()) return kExitFailure;
        // A headless run is a check: an asset that could not be used fails it (the error is on standard error).
        if (headless && !world->GetResources().AssetErrors().empty()) return kExitFailure;
        // Progress the last save could not store is gone with the run: the player has seen the notice, the
        // caller gets the status.
        if (const auto* notices = world->FindSystem<PlayerNotices>();
            notices && notices->IsShown(userdata::SaveManagerBehaviour::kWriteFailedNotice))
            return Fail(kExitFailure, "the last progress could not be saved in " + dataFolder.string());
#endif
    } catch (const engine::sdl::NoDisplayError& e) {
        // Handled apart from other exceptions, so that a missing display gives status 3 and a hint
        // to use --headless.
        return Fail(kExitNoDisplay, std::string(e.what()) + "; run `brinvale --headless` to play without a window");
    } catch (const std::exception& e) {
        // Catches what the setup of the world and the run itself throw, so the player gets one
        // line and status 1 instead of an abort.
        return Fail(kExitFailure, e.what());
    }
    return 0;
}
