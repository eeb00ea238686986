#pragma once
// The frame loop of the app, in a window or headless. A headless run needs no display: it steps the world with
// a fixed delta, moves the world's wall clock with frame time (so a run is the same for the same seed), draws
// every frame with the software renderer offscreen and keeps sound silent (the audio output still records).
// A windowed run measures frame time (unless a fixed delta is given), plays sound and takes the mouse or touch;
// while its picture stays the same and the world has nothing due, it sleeps until the next event or the next
// thing due (IdleWait.h). A window with a fixed delta steps every frame, as a headless run does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/PointerScript.h"
#include "engine/sdl/WindowScreen.h"

namespace engine::sdl {

struct RunOptions {
    bool headless = false;
    // Frames to run; 0 runs until the game or the player quits.
    int64_t frames = 0;
    double fixedDelta = 1.0 / 60.0;
    // Windowed runs measure frame time unless this is set.
    bool fixedDeltaInWindow = false;
    // The last frame as a 1080 x 1920 PNG.
    std::filesystem::path screenshot;
    // Every `screenshotEvery` frames a PNG named frame-NNNNNN.png in this folder.
    std::filesystem::path screenshotDir;
    int64_t screenshotEvery = 0;
    std::optional<PointerScript> script;
    // A scene snapshot after the last frame, and every `dumpEvery` frames one named frame-NNNNNN.json in
    // `dumpDir` (see engine/Snapshot.h).
    std::filesystem::path dumpScene;
    std::filesystem::path dumpDir;
    int64_t dumpEvery = 0;
    // Every pointer event the game receives, written as a pointer script (see PointerScript.h) headed by the
    // seed and the frame time.
    std::filesystem::path record;
    uint64_t seed = 1;
    FontPaths fonts;
    // Where the window opens and its icon (WindowScreen.h).
    WindowOpening window;
    int headlessWidth = 1080;
    int headlessHeight = 1920;
    // Polled every frame; true ends the run as a quit (SIGINT, SIGTERM).
    std::function<bool()> stopRequested;
};

struct RunResult {
    int64_t framesRun = 0;
    bool quitByRequest = false;
};

class WindowScreen;
class OffscreenRenderer;
class Session;

// A run taken one frame at a time by a host that calls it once per frame and paces it (a browser's animation
// frames): the same frames as Runner::Run, without its sleeps.
class SteppedRun {
public:
    ~SteppedRun();
    SteppedRun(const SteppedRun&) = delete;
    SteppedRun& operator=(const SteppedRun&) = delete;

    // One frame; false once the run is over (frame count reached, quit asked for). An error that stops the
    // frame is raised after components got the quit notification.
    bool Step();
    // After a frame: the seconds until the next one could step (nothing due, no event waiting), so that the
    // host may stop calling until then or until an event comes; 0 when the next call should come as usual.
    double IdleSeconds() const;
    // Ends the run: the final screenshot and snapshot, then the quit notification.
    RunResult Finish();

private:
    friend class Runner;
    SteppedRun(World& world, std::unique_ptr<Session> session);
    World& _world;
    std::unique_ptr<Session> _session;
    bool _notified = false;
};

class Runner {
public:
    // Opens the window or the offscreen surface, before any world exists. Raises NoDisplayError without a
    // display for a window, and BackendError when drawing cannot start (a font that cannot be opened) or an
    // output folder or the recording cannot be made.
    explicit Runner(RunOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Runs until the frame count is reached or a quit is asked for (window closed, stop requested, the game
    // asked); components then get the quit notification, also when a screenshot cannot be written
    // (BackendError) or a snapshot (SnapshotError).
    RunResult Run(World& world);
    // The same run for a host that calls it frame by frame; the runner and the world outlive it.
    std::unique_ptr<SteppedRun> Begin(World& world);
    // Where the window stands now (nullopt headless, or while full screen), to open there next time.
    std::optional<WindowPlace> WindowPlacement() const;

private:
    RunOptions _options;
    std::unique_ptr<OffscreenRenderer> _offscreen;
    std::unique_ptr<WindowScreen> _window;
    std::unique_ptr<std::ofstream> _recording;
};

// The file name of frame `frame` in a screenshot folder.
std::filesystem::path ScreenshotName(const std::filesystem::path& dir, int64_t frame);

}  // namespace engine::sdl
