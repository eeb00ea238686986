// In-game benchmarks on the harbour level scene with a 6 x 6 stage and four waiting characters: one frame of
// play (logic only, and logic plus drawing at 720 x 1280) as a share of a 60 Hz frame, the heap allocations of a
// frame while idle and while an item is dragged, and the cost of building a stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/support/AllocCount.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "content/LevelScene.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "ingame/BrinvaleController.h"
#include "userdata/User.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDelta = 1.0 / 60.0;
constexpr double kFrameMs = 1000.0 / 60.0;

// One level of one 6 x 6 stage: a full grid of boats, gear and fish, and four characters waiting.
std::shared_ptr<LevelDesignData> SixBySix() {
    std::string layout;
    const char* cells[] = {"A1", "A2", "D1", "S1", "A3", "D2"};
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            layout += cells[(row + column) % 6];
            if (column < 5) layout += '\t';
        }
        if (row < 5) layout += '\n';
    }
    const nlohmann::json design = {
        {"levels",
         {{{"largeLevelHeader",
            {{"itemTypeDefines",
              {{{"itemType", "Ship"}, {"settingChar", "A"}},
               {{"itemType", "DiverSuit"}, {"settingChar", "D"}},
               {{"itemType", "Shark"}, {"settingChar", "S"}}}},
             {"lvPositionSettings",
              {{"buildingZeroOffset", {0.0, 0.0, 0.0}},
               {"buildingZeroRotation", {0.0, 0.0, 0.0}},
               {"characterMargin", {1.3, 0.0, 0.3}},
               {"characterOffset", {0.0, 0.0, 0.5}}}},
             {"sceneFileName", content::kHarbourLevelSceneName},
             {"sceneFileRef", content::kHarbourLevelSceneName},
             {"smallLvPositions",
              {{{"backgroundOffset", {0.0, 0.0, 0.0}},
                {"cameraWorldPosition", {0.0, 0.0, 0.0}},
                {"offsetPosition", {0.0, 0.0, 0.0}}}}}}},
           {"smallLevels", {{{"layoutText", layout}, {"targetItemText", "A4\tD3\tA5\tD4"}}}}}}}};
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson(design));
}

// The harbour scene loaded on the 6 x 6 design, past its boot timer.
struct Level {
    engine::World world{engine::WorldOptions{.assetRoot = content::DefaultAssetRoot(), .seed = 7}};
    ingame::BrinvaleController* controller = nullptr;

    Level() {
        world.GetResources().Add<LevelDesignData>("LvData/LevelConfig", SixBySix());
        content::RegisterLevelScenes(world);
        world.LoadScene(content::kHarbourLevelSceneName);
        controller = world.FindObjectOfType<ingame::BrinvaleController>();
        controller->AttachUserData(std::make_shared<userdata::User>());
        for (int i = 0; i < 30; ++i) world.Step(kDelta);
    }
    glm::vec2 Cell(int column, int row) const {
        const auto& rect = *controller->CellBackground(column, row)->GetGameObject().GetRectTransform();
        return glm::vec2(engine::Camera::Main(world)->WorldToScreenPoint(engine::UIQueries::WorldPosition(rect)));
    }
    void Pointer(engine::ePointerAction action, glm::vec2 at) {
        world.System<engine::Input>().QueuePointer(action, at);
    }
};

engine::sdl::FontPaths Fonts() {
    std::string error;
    auto fonts = engine::sdl::FontLocator::Locate({}, engine::sdl::FontSearch::Standard(), error);
    if (!fonts) {
        std::fprintf(stderr, "bench_ingame: %s\n", error.c_str());
        std::exit(1);
    }
    return *fonts;
}

void ReportFrame(benchmark::State& state, Clock::time_point start) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["pct_of_16.7ms"] = ms / kFrameMs * 100.0;
}

void BM_PlayFrameLogic(benchmark::State& state) {
    Level level;
    const auto start = Clock::now();
    for (auto _ : state) level.world.Step(kDelta);
    ReportFrame(state, start);
}
BENCHMARK(BM_PlayFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameLogicAndDraw(benchmark::State& state) {
    Level level;
    engine::sdl::OffscreenRenderer renderer(720, 1280, Fonts());
    for (int i = 0; i < 10; ++i) {
        level.world.Step(kDelta);
        renderer.Draw(level.world);
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        level.world.Step(kDelta);
        renderer.Draw(level.world);
    }
    ReportFrame(state, start);
}
BENCHMARK(BM_PlayFrameLogicAndDraw)->Unit(benchmark::kMillisecond);

// Heap allocations of one frame of logic: idle (0) and with an item held and moved every frame (1).
void BM_AllocationsPerFrame(benchmark::State& state) {
    Level level;
    const bool dragging = state.range(0) != 0;
    const glm::vec2 from = level.Cell(0, 5);
    const glm::vec2 to = level.Cell(3, 2);
    if (dragging) {
        level.Pointer(engine::ePointerAction::Down, from);
        level.world.Step(kDelta);
    }
    int frame = 0;
    const auto move = [&] {
        if (!dragging) return;
        const float t = static_cast<float>(frame++ % 60) / 60.0f;
        level.Pointer(engine::ePointerAction::Move, from + (to - from) * t);
    };
    for (int i = 0; i < 30; ++i) {
        move();
        level.world.Step(kDelta);
    }
    if (dragging && !level.controller->GrabObject()) state.SkipWithError("the item was not grabbed");
    std::size_t allocations = 0;
    for (auto _ : state) {
        move();
        const std::size_t before = bench::AllocationCount();
        level.world.Step(kDelta);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AllocationsPerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Destroying the old grid, building and filling the new one, and the frame that removes the old cells.
void BM_BuildStage(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.controller->InitializeStage();
        level.world.Step(kDelta);
    }
}
BENCHMARK(BM_BuildStage)->Unit(benchmark::kMicrosecond);

}  // namespace
