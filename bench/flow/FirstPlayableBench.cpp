// From launch to the first playable frame of the shipped game (the level scene loaded, its items drawn, a press
// on an item accepted), headless and in a window, beside the bare SDL2 first frame measured the same way; and
// the work of a level change (the next button to the next level playable) beyond the frames its fades take.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/ProcessTimer.h"
#include "content/GameContent.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/sdl/BareSdlFrame.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/Runner.h"
#include "ingame/BrinvaleController.h"
#include "ingame/GrabItemBehaviour.h"
#include "ingame/ItemBackgroundGridBehaviour.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns a failed lookup into an exception carrying the locator's message, so callers can use the
// result directly.
engine::sdl::FontPaths Fonts() {
    std::string error;
    auto fonts = engine::sdl::FontLocator::Locate(engine::sdl::FontSettings::FromEnvironment(),
                                                  engine::sdl::FontSearch::Standard(), error);
    if (!fonts) throw std::runtime_error(error);
    return *fonts;
}

engine::WorldOptions Options(const std::filesystem::path& dataDir) {
    engine::WorldOptions options;
    options.dataDir = dataDir;
    options.assetRoot = content::DefaultAssetRoot();
    return options;
}

// A screen position over a grid cell that holds an item, when the level takes gestures.
std::optional<glm::vec2> PlayableCell(const engine::World& world) {
    // The controller is looked up afresh on each call, since a level change replaces it. Its
    // absence, another step than Playing, a pause or blocked interaction all give no position,
    // which callers take as "not yet".
    const auto* controller = world.FindObjectOfType<ingame::BrinvaleController>();
    if (!controller || controller->OperationStep() != ingame::eOperationStep::Playing ||
        !controller->IsInteractable() || controller->IsPause)
        return std::nullopt;
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    // Scans column by column from (0, 0) and settles for the first usable cell, so the same board
    // gives the same cell.
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row) {
            const auto* item = controller->GridItem(column, row);
            const auto* cell = controller->CellBackground(column, row);
            if (!item || !cell || item->IsEmptyGrid() || !item->GetGameObject().ActiveInHierarchy()) continue;
            const auto* rect = cell->GetGameObject().GetRectTransform();
            if (!rect) continue;
            // The point comes from the cell behind the item, not from the item's own transform.
            return glm::vec2(camera->WorldToScreenPoint(engine::UIQueries::WorldPosition(*rect)));
        }
    return std::nullopt;
}

// Presses an item as soon as the level takes gestures; done once the controller holds it.
class FirstPress {
public:
    explicit FirstPress(engine::World& world) : _world(world) {}
    // Meant to be called once per frame until it returns true. The first call that finds a
    // playable cell queues the press and still returns false, because the game sees the press only
    // when it is next stepped. Later calls ask whether the controller holds something. An object
    // of this class presses once at most.
    bool Done() {
        const auto* controller = _world.FindObjectOfType<ingame::BrinvaleController>();
        if (_pressed) return controller && controller->GrabObject();
        if (auto at = PlayableCell(_world)) {
            _world.System<engine::Input>().QueuePointer(engine::ePointerAction::Down, *at);
            _pressed = true;
        }
        return false;
    }

private:
    // Not owned; the world has to outlive this object.
    engine::World& _world;
    bool _pressed = false;
};

// The child: the game as `brinvale` starts it, stopped at its first playable frame. Exit 0 when it got there.
int RunToFirstPlayable(bool headless, const char* dataDir) {
    engine::sdl::RunOptions run;
    run.headless = headless;
    run.fonts = Fonts();
    // A limit, so that a game that never becomes playable ends with exit code 1 instead of running
    // on. At 60 frames a second it is ten seconds.
    run.frames = 600;
    // The runner is built from its options before the game exists, so the callback reaches the
    // game through this pointer and answers false while it is null.
    engine::World* world = nullptr;
    std::unique_ptr<FirstPress> press;
    bool reached = false;
    run.stopRequested = [&] {
        if (!world) return false;
        if (!press) press = std::make_unique<FirstPress>(*world);
        // Once true it stays true, and the short circuit keeps Done from being called again.
        reached = reached || press->Done();
        return reached;
    };
    engine::sdl::Runner runner(run);
    engine::World game(Options(dataDir));
    world = &game;
    content::RegisterContent(game);
    content::StartGame(game);
    runner.Run(game);
    return reached ? 0 : 1;
}

// A fresh data folder per run: every launch is a first start.
std::string FreshDataDir() {
    // The process id keeps parallel runs apart and the counter keeps calls within one process
    // apart. A leftover of the same name is removed; the folder itself is not created here.
    static int counter = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brinvale-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir.string();
}

// Looks only at whether either variable is set and not empty; no connection is tried.
bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

void BM_Launch_BareSdlFirstFrame(benchmark::State& state) {
    // The command is this same binary with a flag that main answers before the benchmark library
    // starts.
    benchsupport::TimeStarts(state, {benchsupport::Self().string(), "--bare-sdl-frame"});
}
BENCHMARK(BM_Launch_BareSdlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Launch_FirstPlayableFrame_Headless(benchmark::State& state) {
    const std::string dir = FreshDataDir();
    benchsupport::TimeStarts(state, {benchsupport::Self().string(), "--first-playable-headless", dir});
    // Removed only after the timed starts are over, so the deletion is not part of them.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Launch_FirstPlayableFrame_Headless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Launch_FirstPlayableFrame_Window(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run for the window figure)");
        return;
    }
    const std::string dir = FreshDataDir();
    benchsupport::TimeStarts(state, {benchsupport::Self().string(), "--first-playable-window", dir});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Launch_FirstPlayableFrame_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The shipped game stepped and drawn headless, as fast as it goes.
struct DrawnGame {
    // Has to stay ahead of the world: members are initialised in the order they are declared, and
    // the world's options read this path.
    std::string dir = FreshDataDir();
    engine::World world{Options(dir)};
    engine::sdl::OffscreenRenderer renderer{1080, 1920, Fonts()};
    int64_t frames = 0;

    DrawnGame() {
        content::RegisterContent(world);
        content::StartGame(world);
    }
    ~DrawnGame() { std::filesystem::remove_all(dir); }
    void Frame() {
        world.Step(1.0 / 60.0);
        renderer.Draw(world);
        ++frames;
    }
    // Tests before each frame, so a condition that already holds costs no frame, and once more
    // after the last one. The default limit is 20 s of play. The condition may have effects of its
    // own, as a press does.
    bool FrameUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

// Needs a main camera and a rect transform on the object, as neither is tested here; call it once
// the level is loaded.
glm::vec2 ScreenOf(const engine::World& world, const engine::GameObject& object) {
    return glm::vec2(
        engine::Camera::Main(world)->WorldToScreenPoint(engine::UIQueries::WorldPosition(*object.GetRectTransform())));
}

// The shipped first level, the harbour lesson, played as a player does: the sailboat to the waving character,
// then two canoes merged into a sailboat for the next one.
bool WinTheLesson(DrawnGame& game) {
    engine::World& w = game.world;
    // Used without a test, so the caller first has to wait until a cell is playable.
    auto* controller = w.FindObjectOfType<ingame::BrinvaleController>();
    auto cell = [&](int column, int row) {
        return ScreenOf(w, controller->CellBackground(column, row)->GetGameObject());
    };
    // Takes six frames: one for the press, four for the moves and one for the release. From x =
    // 100 to x = 500 the moves land on 200, 300, 400 and 500, so the release happens where the
    // last move ended.
    auto drag = [&](glm::vec2 from, glm::vec2 to) {
        auto& input = w.System<engine::Input>();
        input.QueuePointer(engine::ePointerAction::Down, from);
        game.Frame();
        for (int i = 1; i <= 4; ++i) {
            input.QueuePointer(engine::ePointerAction::Move, from + (to - from) * (float(i) / 4.0f));
            game.Frame();
        }
        input.QueuePointer(engine::ePointerAction::Up, to);
        game.Frame();
    };
    auto playable = [&] { return PlayableCell(w).has_value(); };
    const glm::vec2 rescue = ScreenOf(w, *w.Find("RescueArea"));
    drag(cell(1, 1), rescue);
    // The stage number alone is not enough: the next drag must also wait until the level takes
    // gestures again.
    if (!game.FrameUntil([&] { return controller->LoopedStage() == 1 && playable(); })) return false;
    for (int i = 0; i < 15; ++i) game.Frame();
    // Drops one canoe on the other. The merged boat is then picked up from the target cell, (1,
    // 1), after 20 frames.
    drag(cell(0, 1), cell(1, 1));
    for (int i = 0; i < 20; ++i) game.Frame();
    drag(cell(1, 1), rescue);
    return game.FrameUntil([&] { return w.Find("SuccessResultUI") != nullptr; });
}

// The level change costs what its frames cost beyond plain play: the fades are timed frames like any other.
void BM_LevelChange_BeyondItsFadeFrames(benchmark::State& state) {
    for (auto _ : state) {
        // Each iteration starts a new game and wins the lesson first. None of that is reported,
        // because the iteration's time is set by hand at the end.
        DrawnGame game;
        if (!game.FrameUntil([&] { return PlayableCell(game.world).has_value(); }) || !WinTheLesson(game)) {
            state.SkipWithError("the lesson level could not be won");
            return;
        }
        // The next button comes alive after its delay.
        for (int i = 0; i < 90; ++i) game.Frame();
        engine::Transform* next = game.world.Find("SuccessResultUI")->GetTransform().Find("Card/NextButton");
        if (!next) {
            state.SkipWithError("the success panel has no next button");
            return;
        }
        // The price of a plain frame, averaged over 30 frames with the success panel showing, just
        // before the change.
        const auto playStart = Clock::now();
        const int64_t playFrames0 = game.frames;
        for (int i = 0; i < 30; ++i) game.Frame();
        const double playFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - playStart).count() /
                                   double(game.frames - playFrames0);

        // The wait below does not try its press while this still tests true, so the press cannot
        // land on the level being left.
        const engine::Ref<ingame::BrinvaleController> previous =
            game.world.FindObjectOfType<ingame::BrinvaleController>();
        // Worked out before the clock starts, so the lookup is not part of the change.
        const glm::vec2 at = engine::UIQueries::ScreenRect(*next->GetGameObject().GetRectTransform()).Center();
        const auto changeStart = Clock::now();
        const int64_t changeFrames0 = game.frames;
        auto& input = game.world.System<engine::Input>();
        input.QueuePointer(engine::ePointerAction::Down, at);
        game.Frame();
        // Gets no frame of its own here; the first frame of the wait below delivers it.
        input.QueuePointer(engine::ePointerAction::Up, at);
        FirstPress press(game.world);
        if (!game.FrameUntil([&] { return !previous && press.Done(); })) {
            state.SkipWithError("the next level never became playable");
            return;
        }
        const double changeMs = std::chrono::duration<double, std::milli>(Clock::now() - changeStart).count();
        const int64_t changeFrames = game.frames - changeFrames0;
        // Takes the plain cost of the same number of frames off the total. If 80 frames took 300
        // ms and a plain frame costs 3 ms, 60 ms remain, passed on as 0.06 because the library
        // expects seconds.
        state.SetIterationTime((changeMs - playFrameMs * double(changeFrames)) / 1000.0);
        state.counters["frames"] = double(changeFrames);
        state.counters["change_ms"] = changeMs;
        state.counters["frame_ms"] = playFrameMs;
    }
}
// Manual time is what makes the library use the figure set in the loop instead of its own clock.
BENCHMARK(BM_LevelChange_BeyondItsFadeFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The child modes have to be answered before the library reads the arguments, which would
    // otherwise reject these flags as unrecognised. The exact argument counts keep argv[2] from
    // being read when it is absent.
    if (argc == 2 && std::strcmp(argv[1], "--bare-sdl-frame") == 0) return engine::sdl::DrawBareSdlFrame();
    if (argc == 3 && std::strcmp(argv[1], "--first-playable-headless") == 0) return RunToFirstPlayable(true, argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--first-playable-window") == 0) return RunToFirstPlayable(false, argv[2]);
    // Takes the flags it knows out of argv, so whatever is left over is an error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
