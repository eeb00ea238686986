#include "engine/sdl/Runner.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/Input.h"
#include "engine/Snapshot.h"
#include "engine/Time.h"
#include "engine/sdl/BackendError.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/IdleWait.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SoundDevice.h"
#include "engine/sdl/WindowScreen.h"

namespace engine::sdl {

namespace {

using Clock = std::chrono::steady_clock;

// Headless wall-clock time starts at 2025-01-01 00:00:00 UTC and moves with frame time.
constexpr std::chrono::seconds kHeadlessEpoch{1735689600};
// A measured frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr double kLongestFrame = 0.1;
constexpr double kFramePeriod = IdleWait::kFramePeriod;

void PrepareFolder(const std::filesystem::path& dir, const char* what) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        throw BackendError(fmt::format("the {} folder '{}' cannot be made: {}", what, dir.string(),
                                       ec ? ec.message() : "not a folder"));
}

std::string RecordingHeader(const RunOptions& options) {
    std::string header = "# brinvale pointer recording: replay with --script\n";
    header += fmt::format("# seed {}\n", options.seed);
    if (options.headless || options.fixedDeltaInWindow)
        header += fmt::format(
            "# frame time {:.17g} s (fixed): --headless --seed {} --fixed-dt {:.17g} --script "
            "FILE replays this session exactly\n",
            options.fixedDelta, options.seed, options.fixedDelta);
    else
        header +=
            "# frame time measured (not fixed): a replay is approximate; record with --fixed-dt to replay "
            "exactly\n";
    header += "# FRAME ACTION X Y, or FRAME key NAME\n";
    return header;
}

void Pace(Clock::time_point frameStart) {
    std::this_thread::sleep_until(
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFramePeriod)));
}

// Sleeps until an event is queued (and leaves it there) or `seconds` have passed.
void WaitForEvent(double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000.0))); }

bool EventQueued() { return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE; }

}  // namespace

// One run of a world on the runner's screen.
class Session {
public:
    Session(World& world, const RunOptions& options, OffscreenRenderer* offscreen, WindowScreen* window,
            std::ofstream* recording)
        : _world(world), _options(options), _offscreen(offscreen), _window(window), _recording(recording) {
        if (offscreen) offscreen->AttachLog(&world.GetLog());
        if (window) {
            window->AttachLog(&world.GetLog());
            _pump = std::make_unique<EventPump>(world);
            _sound = std::make_unique<SoundDevice>(world);
        }
        // With frames of fixed length the wall clock moves with frame time too, so the run can be replayed.
        if (!window || options.fixedDeltaInWindow) {
            world.GetTime().SetWallClock([&world] {
                return std::chrono::system_clock::time_point(kHeadlessEpoch) +
                       std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(world.GetTime().UnscaledTime()));
            });
        }
        if (_recording) {
            world.System<Input>().SetEventObserver([this](ePointerAction action, glm::vec2 position) {
                *_recording << PointerScript::Line(_frame, action, position) << '\n';
            });
            world.System<Input>().SetKeyObserver(
                [this](eKey key) { *_recording << PointerScript::Line(_frame, key) << '\n'; });
        }
    }

    ~Session() {
        if (_recording) {
            _world.System<Input>().SetEventObserver(nullptr);
            _world.System<Input>().SetKeyObserver(nullptr);
        }
        if (_offscreen) _offscreen->AttachLog(nullptr);
        if (_window) _window->AttachLog(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    RunResult Loop() {
        while (Step()) {
        }
        return Finish();
    }

    // One frame; false once the run is over (the frame count reached, a quit asked for).
    bool Step() {
        const int64_t frame = _frame + 1;
        if (_options.frames != 0 && frame > _options.frames) return false;
        // A host that calls back every display frame cannot be put to sleep: while the window is idle, a call
        // that neither an event nor the time due woke passes, neither stepped nor counted.
        if (_hostPaces && _wait > 0 && std::chrono::duration<double>(Clock::now() - _last).count() < _wait &&
            !EventQueued())
            return true;
        _frame = frame;
        if (_wait > 0) {
            if (!_hostPaces) WaitForEvent(_wait);
            const Clock::time_point woke = Clock::now();
            if (const double slept = IdleWait::CatchUp(std::chrono::duration<double>(woke - _last).count());
                slept > 0) {
                _world.Step(slept);
                _last = woke - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFramePeriod));
            }
        }
        if (_pump && _pump->Pump(_window->Mapping(_world))) _quit = true;
        if (_options.stopRequested && _options.stopRequested()) _quit = true;
        if (_quit || _world.QuitRequested()) return false;
        if (_options.script) _options.script->QueueFrame(frame, _world.System<Input>());
        const Clock::time_point now = Clock::now();
        double delta = _options.fixedDelta;
        if (_window && !_options.fixedDeltaInWindow && frame > 1)
            delta = std::clamp(std::chrono::duration<double>(now - _last).count(), 0.0, kLongestFrame);
        _last = now;
        _world.Step(delta);
        _result.framesRun = frame;
        const bool shot =
            _options.screenshotEvery > 0 && !_options.screenshotDir.empty() && frame % _options.screenshotEvery == 0;
        if (_offscreen) {
            _offscreen->Draw(_world, shot);
            if (shot) _offscreen->SavePng(ScreenshotName(_options.screenshotDir, frame));
        } else {
            if (_pump->TakeRepaint()) _window->Invalidate();
            const bool shown = !_pump->Minimized() && _window->Draw(_world);
            if (shot) Capture().SavePng(ScreenshotName(_options.screenshotDir, frame));
            _wait = !_mayWait    ? 0
                    : _hostPaces ? _idle.AfterFrame(shown, _world.IdleFor(), Time::kForever)
                                 : _idle.AfterFrame(shown, _world.IdleFor());
            // Showing a frame waits for the display's refresh; a frame not drawn again waits out its time.
            // A host that calls every frame (the browser's animation frames) paces the loop itself.
            if (!_hostPaces && _wait == 0 && (!shown || !_window->WaitsForRefresh())) Pace(now);
        }
        if (_options.dumpEvery > 0 && !_options.dumpDir.empty() && frame % _options.dumpEvery == 0)
            Snapshot::Write(_world, Snapshot::FrameFileName(_options.dumpDir, frame));
        if (_recording) FlushRecording();
        return true;
    }

    // After the last frame: the final screenshot and snapshot.
    RunResult Finish() {
        if (!_options.screenshot.empty()) Capture().SavePng(_options.screenshot);
        if (!_options.dumpScene.empty()) Snapshot::Write(_world, _options.dumpScene);
        _result.quitByRequest = _quit || _world.QuitRequested();
        return _result;
    }

    void AttachHostPacing() { _hostPaces = true; }
    // For a host that paces the loop: how long from now nothing is due and no call would step a frame.
    double IdleSeconds() const {
        if (!_hostPaces || _wait <= 0 || EventQueued()) return 0;
        return std::max(0.0, _wait - std::chrono::duration<double>(Clock::now() - _last).count());
    }

private:
    void FlushRecording() {
        _recording->flush();
        if (!*_recording)
            throw BackendError(fmt::format("the recording '{}' cannot be written", _options.record.string()));
    }

    // The current frame drawn at the full reference size, every picture at its own size.
    OffscreenRenderer& Capture() {
        OffscreenRenderer* target = _offscreen;
        if (!target) {
            if (!_capture)
                _capture = std::make_unique<OffscreenRenderer>(static_cast<int>(_world.ScreenWidth()),
                                                               static_cast<int>(_world.ScreenHeight()), _options.fonts);
            _capture->AttachLog(&_world.GetLog());
            target = _capture.get();
        }
        target->Draw(_world, true);
        return *target;
    }

    World& _world;
    const RunOptions& _options;
    OffscreenRenderer* _offscreen;
    WindowScreen* _window;
    std::unique_ptr<OffscreenRenderer> _capture;
    std::unique_ptr<EventPump> _pump;
    std::unique_ptr<SoundDevice> _sound;
    std::ofstream* _recording;
    int64_t _frame = 0;
    Clock::time_point _last = Clock::now();
    bool _quit = false;
    bool _hostPaces = false;
    // Frames of fixed length keep stepping every frame, so that a recording of them replays exactly.
    bool _mayWait = _window && !_options.fixedDeltaInWindow;
    IdleWait _idle;
    // Seconds to wait for an event before the next frame (0: go on at once).
    double _wait = 0;
    RunResult _result;
};

std::filesystem::path ScreenshotName(const std::filesystem::path& dir, int64_t frame) {
    return dir / fmt::format("frame-{:06d}.png", frame);
}

Runner::Runner(RunOptions options) : _options(std::move(options)) {
    if (_options.headless)
        _offscreen =
            std::make_unique<OffscreenRenderer>(_options.headlessWidth, _options.headlessHeight, _options.fonts);
    else
        _window = std::make_unique<WindowScreen>(_options.window, "Brinvale", _options.fonts);
    if (!_options.screenshotDir.empty() && _options.screenshotEvery > 0)
        PrepareFolder(_options.screenshotDir, "screenshot");
    if (!_options.dumpDir.empty() && _options.dumpEvery > 0) PrepareFolder(_options.dumpDir, "snapshot");
    if (!_options.record.empty()) {
        _recording = std::make_unique<std::ofstream>(_options.record, std::ios::binary | std::ios::trunc);
        *_recording << RecordingHeader(_options);
        _recording->flush();
        if (!*_recording)
            throw BackendError(fmt::format("the recording '{}' cannot be written", _options.record.string()));
    }
}

Runner::~Runner() = default;

std::optional<WindowPlace> Runner::WindowPlacement() const { return _window ? _window->Place() : std::nullopt; }

RunResult Runner::Run(World& world) {
    RunResult result;
    try {
        Session session(world, _options, _offscreen.get(), _window.get(), _recording.get());
        result = session.Loop();
    } catch (...) {
        // Whatever stopped the run, components still get to save on the way out.
        world.NotifyApplicationQuit();
        throw;
    }
    world.NotifyApplicationQuit();
    return result;
}

std::unique_ptr<SteppedRun> Runner::Begin(World& world) {
    auto session = std::make_unique<Session>(world, _options, _offscreen.get(), _window.get(), _recording.get());
    session->AttachHostPacing();
    return std::unique_ptr<SteppedRun>(new SteppedRun(world, std::move(session)));
}

SteppedRun::SteppedRun(World& world, std::unique_ptr<Session> session) : _world(world), _session(std::move(session)) {}

SteppedRun::~SteppedRun() = default;

bool SteppedRun::Step() {
    if (_notified) return false;
    try {
        return _session->Step();
    } catch (...) {
        _notified = true;
        _world.NotifyApplicationQuit();
        throw;
    }
}

double SteppedRun::IdleSeconds() const { return _notified ? 0 : _session->IdleSeconds(); }

RunResult SteppedRun::Finish() {
    if (_notified) return {};
    _notified = true;
    RunResult result;
    try {
        result = _session->Finish();
    } catch (...) {
        _world.NotifyApplicationQuit();
        throw;
    }
    _world.NotifyApplicationQuit();
    return result;
}

}  // namespace engine::sdl
