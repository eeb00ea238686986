// Drawing benchmarks: one frame of a busy portrait scene headless at two sizes and with drawing off, and the
// start of `brinvale --headless --frames 1` against a bare SDL2 program that draws one software frame.
//
//   bench_render                       the benchmarks (Google Benchmark flags apply)
//   bench_render --bare-sdl-frame      the bare program: a software renderer on a surface, one frame
//   bench_render --bare-sdl-loop S     a bare window presenting every frame for S seconds (the idle yardstick)
//   bench_render --snapshot FILE.png   the busy scene as the benchmark draws it, for looking at
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/render/BusyScene.h"
#include "bench/support/AllocCount.h"
#include "bench/support/ProcessTimer.h"
#include "engine/sdl/BareSdlFrame.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;

engine::sdl::FontPaths Fonts() {
    std::string error;
    auto fonts = engine::sdl::FontLocator::Locate({}, engine::sdl::FontSearch::Standard(), error);
    if (!fonts) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        std::exit(1);
    }
    return *fonts;
}

engine::WorldOptions Options() {
    engine::WorldOptions options;
    options.seed = 7;
    return options;
}

// Warms the caches up and reports the time of a frame as a share of a 60 Hz frame, and its heap allocations.
void RunFrames(benchmark::State& state, engine::World& world, engine::sdl::OffscreenRenderer* renderer) {
    for (int i = 0; i < 10; ++i) {
        world.Step(1.0 / 60);
        if (renderer) renderer->Draw(world);
    }
    const std::size_t allocations = bench::AllocationCount();
    const auto start = Clock::now();
    for (auto _ : state) {
        world.Step(1.0 / 60);
        if (renderer) renderer->Draw(world);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["pct_of_16.7ms"] = ms / kFrameMs * 100.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
}

void BM_BusyFrame(benchmark::State& state) {
    engine::World world(Options());
    renderbench::LoadBusyScene(world);
    engine::sdl::OffscreenRenderer renderer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                            Fonts());
    RunFrames(state, world, &renderer);
}
BENCHMARK(BM_BusyFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_BusyFrameLogicOnly(benchmark::State& state) {
    engine::World world(Options());
    renderbench::LoadBusyScene(world);
    RunFrames(state, world, nullptr);
}
BENCHMARK(BM_BusyFrameLogicOnly)->Unit(benchmark::kMicrosecond);

// The yardstick of a drawn frame: one opaque copy of a whole screen, surface to surface.
void BM_FullScreenCopy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(from, nullptr, 0xFF3366AAu);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}
BENCHMARK(BM_FullScreenCopy)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame_BareSdl(benchmark::State& state) {
    benchsupport::TimeStarts(state, {benchsupport::Self().string(), "--bare-sdl-frame"});
}
BENCHMARK(BM_StartToFirstFrame_BareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_StartToFirstFrame_Brinvale(benchmark::State& state) {
    const auto app = benchsupport::Self().parent_path() / "brinvale";
    if (!std::filesystem::exists(app)) {
        state.SkipWithError("build the brinvale target first");
        return;
    }
    const auto dataDir = std::filesystem::temp_directory_path() / ("brinvale-bench-" + std::to_string(::getpid()));
    benchsupport::TimeStarts(state, {app.string(), "--headless", "--frames", "1", "--data-dir", dataDir.string()});
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_StartToFirstFrame_Brinvale)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int Snapshot(const char* path) {
    engine::World world(Options());
    renderbench::LoadBusyScene(world);
    engine::sdl::OffscreenRenderer renderer(1080, 1920, Fonts());
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0 / 60);
        renderer.Draw(world, i == 29);
    }
    renderer.SavePng(path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare-sdl-frame") == 0) return engine::sdl::DrawBareSdlFrame();
    if (argc == 3 && std::strcmp(argv[1], "--snapshot") == 0) return Snapshot(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--bare-sdl-loop") == 0)
        return engine::sdl::RunBareSdlLoop(std::atof(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
