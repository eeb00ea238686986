// One frame of the busiest shipped level, logic and drawing, while the player drags an item around the grid: the
// shipped game started headless on the stage with the most items on its grid (ties: the most characters),
// resumed there through its save file.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "bench/support/AllocCount.h"
#include "common/DefineUserData.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "ingame/BrinvaleController.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;

// Items and targets start at -1 so that the first stage examined is taken even when its grid is
// empty and nobody waits there.
struct Busiest {
    int level = 0, stage = 0, items = -1, targets = -1;
};

// Compares stages by items first and by targets only when the items are equal. With (items,
// targets) of (20, 3), (20, 5) and (18, 9), the second wins: it beats the first on targets, and
// the third has too few items. A full tie keeps the earlier stage.
Busiest FindBusiest() {
    std::ifstream in(content::ShippedAssetRoot() / "LvData" / "LevelConfig.json");
    const LevelDesignData design = LevelDesignData::FromJson(nlohmann::json::parse(in));
    Busiest best;
    for (int lv = 0; lv < design.GetLvLength(); ++lv)
        for (int s = 0; s < design.GetStageLength(lv); ++s) {
            const glm::ivec2 size = design.GetStageSize(lv, s);
            int items = 0;
            // A cell with an empty layout string holds nothing and adds 0; any other string counts
            // as one item, whatever it names.
            for (int x = 0; x < size.x; ++x)
                for (int y = 0; y < size.y; ++y) items += design.GetLayoutString(lv, s, x, y).empty() ? 0 : 1;
            const auto* targets = design.GetRescueTargetStringArray(lv, s);
            // A stage without a target array counts as having zero targets.
            const int wanted = targets ? static_cast<int>(targets->size()) : 0;
            if (items > best.items || (items == best.items && wanted > best.targets)) best = {lv, s, items, wanted};
        }
    return best;
}

// Has to run before the world is created on the same directory, since the game picks up its place
// from this file. The path, password and key come from the game's own definitions, so the file is
// written where and how the game looks for it. Level and stage are stored counting from zero.
void WritePlayer(const std::filesystem::path& dataDir, const Busiest& at) {
    const auto& settings = Define::SaveFileSettings::User();
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path, settings.password);
    const nlohmann::json player = {{"state",
                                    {{"name", "YOU"},
                                     {"token", 0},
                                     {"gameLevel", at.level},
                                     {"gameStage", at.stage},
                                     {"playerRank", 0},
                                     {"exp", 0},
                                     {"migrationVer", 0},
                                     {"tryLevelCount", 0}}}};
    file.WriteString(Define::UserData::MustBeNotRename::JsonKey, player.dump());
}

engine::sdl::FontPaths Fonts() {
    std::string error;
    auto fonts = engine::sdl::FontLocator::Locate(engine::sdl::FontSettings::FromEnvironment(),
                                                  engine::sdl::FontSearch::Standard(), error);
    if (!fonts) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        std::exit(1);
    }
    return *fonts;
}

// Where an item of the grid stands on the screen, once the level takes gestures.
std::optional<glm::vec2> ItemOnScreen(const engine::World& world) {
    const auto* c = world.FindObjectOfType<ingame::BrinvaleController>();
    // An empty result means "not yet" as well as "nothing to take", so the caller can simply ask
    // again after every frame. Controller, step, interactability and pause are checked together
    // because a press made too early would not pick anything up.
    if (!c || c->OperationStep() != ingame::eOperationStep::Playing || !c->IsInteractable() || c->IsPause)
        return std::nullopt;
    const glm::ivec2 size = c->GridSize();
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            const auto* item = c->GridItem(x, y);
            // The first item that can be grabbed is used, going up y within each x, so the same
            // grid gives the same choice on every run.
            if (!item || item->IsEmptyGrid() || !item->CanGrab()) continue;
            // The screen point is taken from the cell's background, not from the item standing on
            // it.
            const auto* rect = c->CellBackground(x, y)->GetGameObject().GetRectTransform();
            return glm::vec2(engine::Camera::Main(world)->WorldToScreenPoint(engine::UIQueries::WorldPosition(*rect)));
        }
    return std::nullopt;
}

// Google Benchmark may call this function several times while it settles on an iteration count, so
// the save file, world and renderer are built anew for each call. All of that, and picking up the
// item, happens before the timing loop.
void BM_ShippedBusiestLevelFrame(benchmark::State& state) {
    const Busiest busiest = FindBusiest();
    // The process id keeps the save data of benchmark runs going on at the same time apart.
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("brinvale-bench-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    WritePlayer(dataDir, busiest);
    {
        engine::WorldOptions options;
        options.dataDir = dataDir;
        options.assetRoot = content::ShippedAssetRoot();
        // A fixed seed gives each call the same random sequence, which keeps runs comparable.
        options.seed = 7;
        engine::World world(options);
        content::RegisterContent(world);
        content::StartGame(world);
        engine::sdl::OffscreenRenderer renderer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                Fonts());
        // Until the level takes gestures and its items have grown in; then the finger takes an item.
        std::optional<glm::vec2> grab;
        // Gives up after 600 steps, which is ten seconds of game time, so a level that never opens
        // ends in an error and not in an endless loop.
        for (int frame = 0; frame < 600 && !grab; ++frame) {
            world.Step(1.0 / 60);
            renderer.Draw(world);
            grab = ItemOnScreen(world);
        }
        if (!grab) {
            state.SkipWithError("the busiest level never became playable");
            return;
        }
        // Thirty steps are another half second of game time before the press.
        for (int i = 0; i < 30; ++i) {
            world.Step(1.0 / 60);
            renderer.Draw(world);
        }
        auto& input = world.System<engine::Input>();
        // The press gets a step of its own, so the item is picked up before the first move is
        // queued and outside the measured frames.
        input.QueuePointer(engine::ePointerAction::Down, *grab);
        world.Step(1.0 / 60);
        renderer.Draw(world);

        // The held item circles over the grid, so that every frame changes.
        int step = 0, drawn = 0;
        // With a radius of 300 the pointer stays within x 240 to 840 and y 260 to 860. It starts
        // at (840, 560) and, at 0.05 radians a frame, needs about 126 frames for a full circle.
        const glm::vec2 centre{540.0f, 560.0f};
        const std::size_t allocations = bench::AllocationCount();
        const auto start = Clock::now();
        // Sums the time spent in Step alone, so that logic can be reported apart from the whole
        // frame, which also includes queuing the move and drawing.
        Clock::duration logic{};
        // Under callgrind (--instr-atstart=no) only the dragged frames count, one dump per run.
        CALLGRIND_START_INSTRUMENTATION;
        // Clears the costs gathered so far, so the dump after the loop holds this run's frames
        // only. Outside valgrind these macros have no effect.
        CALLGRIND_ZERO_STATS;
        for (auto _ : state) {
            const float angle = 0.05f * static_cast<float>(step++);
            input.QueuePointer(engine::ePointerAction::Move,
                               centre + 300.0f * glm::vec2(std::cos(angle), std::sin(angle)));
            const auto before = Clock::now();
            world.Step(1.0 / 60);
            logic += Clock::now() - before;
            // Counts the frames for which Draw returned true; divided by the iterations this
            // becomes "drawn_share", where 1 means that every frame was drawn.
            drawn += renderer.Draw(world) ? 1 : 0;
        }
        CALLGRIND_DUMP_STATS;
        CALLGRIND_STOP_INSTRUMENTATION;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                          static_cast<double>(state.iterations());
        const auto* c = world.FindObjectOfType<ingame::BrinvaleController>();
        state.counters["pct_of_16.7ms"] = ms / kFrameMs * 100.0;
        // As an example, 2 ms of logic per frame is 2 / 16.67, reported as about 12 percent.
        state.counters["logic_pct_of_16.7ms"] = std::chrono::duration<double, std::milli>(logic).count() /
                                                static_cast<double>(state.iterations()) / kFrameMs * 100.0;
        state.counters["drawn_share"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
        // Level and stage are reported counting from one, unlike the indexes in the save file.
        state.counters["level"] = busiest.level + 1;
        state.counters["stage"] = busiest.stage + 1;
        state.counters["items"] = busiest.items;
        // Read after the loop: 1 shows that the item was still held at the end, while 0 warns that
        // the figures may not describe a drag.
        state.counters["holding"] = c && c->GrabObject() ? 1 : 0;
    }
    // The block above has closed, so the world and renderer are destroyed before their directory
    // is removed. With the error code, a failed removal is ignored instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_ShippedBusiestLevelFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
