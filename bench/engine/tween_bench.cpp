// Per-tween update cost with 10,000 float tweens running, against the floor: a plain loop that eases the same
// values with the same curve. Also the cost of starting a tween. Allocations are counted per frame / per start.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/support/AllocCount.h"
#include "engine/Tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kDelta = 1.0 / 60.0;

// Spreads the lengths over 16 steps, so the tweens do not all wrap in the same frame: i = 0 gives
// 0.5 s, i = 15 gives 2.0 s, and i = 16 is back at 0.5 s.
float Duration(int i) { return 0.5f + static_cast<float>(i % 16) * 0.1f; }

// A world whose tweens all write into one vector. Their getters and setters keep a reference to
// that member, so the object has to stay where it was built.
struct Scene {
    engine::World world;
    engine::GameObject* owner = nullptr;
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    explicit Scene(bool linked) {
        world.RegisterScene("Main", [](engine::World&, engine::Scene&) {});
        world.LoadScene("Main");
        owner = &world.CreateGameObject("Owner");
        auto& tweens = engine::Tweens(world);
        for (int i = 0; i < kTweens; ++i) {
            // Capturing this name by reference binds to the member vector itself, so the lambdas
            // stay valid after the loop pass ends. The index is captured by value because it
            // changes.
            std::vector<float>& v = values;
            engine::Tween t = tweens.To([&v, i] { return v[static_cast<size_t>(i)]; },
                                        [&v, i](float x) { v[static_cast<size_t>(i)] = x; }, 1.0f, Duration(i));
            // A single pass would be over after 2 s at most, which is 120 frames, and later
            // iterations would time finished tweens.
            t.SetLoops(-1);
            if (linked) t.SetLink(*owner);
        }
    }
    // Advances the clock and ticks the tweens directly instead of stepping the world, which keeps
    // the world's other work out of the figure.
    void Frame() {
        world.GetTime().Advance(kDelta);
        engine::Tweens(world).Tick(engine::eFramePhase::Update);
    }
};

void ReportPerTween(benchmark::State& state, std::size_t allocations) {
    // The inverted rate of tween updates: seconds per tween update.
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void RunTweens(benchmark::State& state, bool linked) {
    Scene scene(linked);
    scene.Frame();  // first frame reads the start values
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        scene.Frame();
        // Together with the clobber below, this makes the compiler treat the values as read after
        // each frame, so it cannot drop the stores.
        benchmark::DoNotOptimize(scene.values.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state, bench::AllocationCount() - before);
}

void BM_TweenUpdate10k(benchmark::State& state) { RunTweens(state, false); }
void BM_TweenUpdate10kLinked(benchmark::State& state) { RunTweens(state, true); }

// The floor: what a hand-written loop does for the same values, looping like the tweens.
struct PlainTween {
    float from;
    float to;
    double duration;
    double elapsed;
    float* target;
};

// Picks the loop's variant at compile time: the curve called through the engine, the same curve
// written out in place, or the written-out curve with its result stored through a std::function.
enum class eFloor { EngineCurve, InlineCurve, InlineCurveAndSetter };

template <eFloor kFloor>
void RunFloor(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    std::vector<PlainTween> plain;
    plain.reserve(kTweens);
    std::vector<std::function<void(float)>> setters;
    for (int i = 0; i < kTweens; ++i) {
        // The vector got its full size above and must not grow after this, because each entry
        // keeps a pointer into it.
        plain.push_back({0.0f, 1.0f, Duration(i), 0.0, &values[static_cast<size_t>(i)]});
        // Built for every variant though only one calls them, and before the count is read, so
        // their allocations are not reported.
        setters.emplace_back([&values, i](float x) { values[static_cast<size_t>(i)] = x; });
    }
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (size_t i = 0; i < plain.size(); ++i) {
            PlainTween& p = plain[i];
            p.elapsed += kDelta;
            // Subtracting keeps the overshoot: with a length of 0.5 s, 0.51 wraps to 0.01. One
            // subtraction is enough, because a frame is shorter than the shortest length, so t
            // stays below 1.
            if (p.elapsed >= p.duration) p.elapsed -= p.duration;
            const float t = static_cast<float>(p.elapsed / p.duration);
            // Both sides are the quadratic ease-out; t = 0.5 gives 0.75.
            const float e = kFloor == eFloor::EngineCurve ? engine::Ease(engine::eEase::OutQuad, t)
                                                          : 1.0f - (1.0f - t) * (1.0f - t);
            if constexpr (kFloor == eFloor::InlineCurveAndSetter)
                setters[i](p.from + (p.to - p.from) * e);
            else
                *p.target = p.from + (p.to - p.from) * e;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state, bench::AllocationCount() - before);
}

void BM_TweenFloor10k(benchmark::State& state) { RunFloor<eFloor::EngineCurve>(state); }
void BM_TweenFloor10kInlineCurve(benchmark::State& state) { RunFloor<eFloor::InlineCurve>(state); }
// Not a floor: the same loop calling the same kind of setter a getter/setter tween must call.
void BM_TweenFloor10kInlineCurveAndSetter(benchmark::State& state) { RunFloor<eFloor::InlineCurveAndSetter>(state); }

// Counts allocations around the start call alone. Pausing the timer does not pause the allocation
// counter, so a single count around the loop would take in the clean-up step as well.
void BM_TweenStart(benchmark::State& state) {
    engine::World world;
    auto& tweens = engine::Tweens(world);
    float value = 0;
    std::size_t allocations = 0;
    int64_t started = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        engine::Tween t = tweens.To([&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.5f);
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(t);
        if (++started % 4096 == 0) {
            // Keep the running list at a game-like size: end the tweens started so far.
            state.PauseTiming();
            // Ten seconds is twenty times the 0.5 s length of these tweens.
            world.Step(10.0);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_start"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_TweenFloor10k);
BENCHMARK(BM_TweenFloor10kInlineCurve);
BENCHMARK(BM_TweenFloor10kInlineCurveAndSetter);
BENCHMARK(BM_TweenUpdate10k);
BENCHMARK(BM_TweenUpdate10kLinked);
BENCHMARK(BM_TweenStart);
