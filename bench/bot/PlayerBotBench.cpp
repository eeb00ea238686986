// The player bot playing the first ten shipped levels headless, in processor seconds per minute of play:
// - the whole headless game as `brinvale --headless --autoplay --autoplay-levels 10` runs it, drawing every
//   changed frame offscreen at 1080 x 1920;
// - the game's logic with the bot, nothing drawn;
// - the bot's own share: that logic run less a replay of the same pointer events without the bot.
// One iteration each: a run is several minutes of play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "bench/support/AllocCount.h"
#include "bot/PlayerBot.h"
#include "content/GameContent.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/Runner.h"

namespace {

constexpr int kLevels = 10;
constexpr double kDelta = 1.0 / 60.0;
// Enough frames for ten levels several times over; a run that needs more has stalled.
constexpr int64_t kFrameLimit = 60 * 60 * 30;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct TimedEvent {
    int64_t frame;
    engine::ePointerAction action;
    glm::vec2 position;
};

struct PlayResult {
    int64_t frames = 0;
    double cpuSeconds = 0;
    size_t allocations = 0;
    std::vector<TimedEvent> events;
    std::string analytics;  // the analytics lines the run wrote
};

std::unique_ptr<engine::World> NewGame(const std::filesystem::path& dataDir) {
    engine::WorldOptions options;
    options.dataDir = dataDir;
    options.assetRoot = content::DefaultAssetRoot();
    auto world = std::make_unique<engine::World>(options);
    content::RegisterContent(*world);
    content::StartGame(*world);
    return world;
}

std::filesystem::path FreshDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("brinvale-bench-bot-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Steps the game's logic alone, with the bot or with pointer events replayed from an earlier run.
PlayResult PlayLogic(const std::vector<TimedEvent>* replay, int64_t frames) {
    const std::filesystem::path dataDir = FreshDir(replay ? "replay" : "bot");
    auto world = NewGame(dataDir);
    PlayResult result;
    engine::Input& input = world->System<engine::Input>();
    input.SetEventObserver([&](engine::ePointerAction action, glm::vec2 position) {
        result.events.push_back({world->GetTime().FrameCount(), action, position});
    });
    bot::PlayerBot* player = nullptr;
    if (!replay) {
        player = &world->System<bot::PlayerBot>();
        player->Start({.levels = kLevels});
    }
    size_t next = 0;
    const size_t allocations = bench::AllocationCount();
    const double start = CpuSeconds();
    for (int64_t frame = 1; frame <= frames && !world->QuitRequested(); ++frame) {
        for (; replay && next < replay->size() && (*replay)[next].frame == frame; ++next)
            input.QueuePointer((*replay)[next].action, (*replay)[next].position);
        world->Step(kDelta);
        result.frames = frame;
    }
    result.cpuSeconds = CpuSeconds() - start;
    result.allocations = bench::AllocationCount() - allocations;
    input.SetEventObserver(nullptr);
    if (player && player->LevelsWon() < kLevels)
        throw std::runtime_error("the bot won " + std::to_string(player->LevelsWon()) +
                                 " levels: " + player->Failure());
    return result;
}

void Report(benchmark::State& state, const PlayResult& run, double cpuSeconds) {
    const double minutes = static_cast<double>(run.frames) * kDelta / 60.0;
    state.counters["play_minutes"] = minutes;
    state.counters["cpu_s"] = cpuSeconds;
    state.counters["cpu_s_per_play_minute"] = cpuSeconds / minutes;
    state.counters["allocs_per_frame"] =
        static_cast<double>(run.allocations) / static_cast<double>(std::max<int64_t>(run.frames, 1));
}

void BM_Bot_TenLevels_HeadlessGame(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto fonts = engine::sdl::FontLocator::Locate(engine::sdl::FontSettings::FromEnvironment(),
                                                      engine::sdl::FontSearch::Standard(), error);
        if (!fonts) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::sdl::RunOptions options;
        options.headless = true;
        options.frames = kFrameLimit;
        options.fonts = *fonts;
        engine::sdl::Runner runner(options);
        auto world = NewGame(FreshDir("headless"));
        bot::PlayerBot& player = world->System<bot::PlayerBot>();
        player.Start({.levels = kLevels});
        const size_t allocations = bench::AllocationCount();
        const double start = CpuSeconds();
        const engine::sdl::RunResult run = runner.Run(*world);
        const double cpu = CpuSeconds() - start;
        const size_t allocated = bench::AllocationCount() - allocations;
        if (player.LevelsWon() < kLevels) {
            state.SkipWithError(("the bot stopped: " + player.Failure()).c_str());
            return;
        }
        Report(state, {run.framesRun, cpu, allocated, {}, {}}, cpu);
    }
}
BENCHMARK(BM_Bot_TenLevels_HeadlessGame)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Bot_TenLevels_LogicOnly(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const PlayResult run = PlayLogic(nullptr, kFrameLimit);
            Report(state, run, run.cpuSeconds);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK(BM_Bot_TenLevels_LogicOnly)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Bot_TenLevels_BotsOwnShare(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const PlayResult withBot = PlayLogic(nullptr, kFrameLimit);
            const PlayResult replayed = PlayLogic(&withBot.events, withBot.frames);
            // The replay must have played the same levels, or the difference measures nothing.
            if (replayed.analytics != withBot.analytics) {
                state.SkipWithError("the replay without the bot did not play the same levels");
                return;
            }
            Report(state, withBot, withBot.cpuSeconds - replayed.cpuSeconds);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK(BM_Bot_TenLevels_BotsOwnShare)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
