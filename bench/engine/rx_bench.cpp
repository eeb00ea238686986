// Publishing on an event stream with a few subscribers, setting an observable value, and subscribing.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocCount.h"
#include "engine/ReactiveProperty.h"
#include "engine/Rx.h"

namespace {

// Averages a total over the iterations: 3000 allocations in 1000 iterations give 3. The lower
// bound of 1 avoids a division by zero when no iteration ran.
void ReportAllocations(benchmark::State& state, std::size_t allocations, const char* name) {
    state.counters[name] = static_cast<double>(allocations) /
                           static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// Subscribes before the first allocation count is read, so the figure covers publishing alone.
void BM_StreamPublish(benchmark::State& state) {
    auto stream = std::make_shared<engine::Subject<int>>();
    // Declared before the subscriptions, so it outlives the callbacks that hold a reference to it.
    int64_t sum = 0;
    engine::CompositeDisposable subscriptions;
    for (int64_t i = 0; i < state.range(0); ++i) subscriptions.Add(stream->Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        stream->OnNext(++value);
        benchmark::DoNotOptimize(sum);
    }
    ReportAllocations(state, bench::AllocationCount() - before, "allocs_per_publish");
}

void BM_ObservableValueChange(benchmark::State& state) {
    engine::ReactiveProperty<int> property = 0;
    int64_t sum = 0;
    engine::CompositeDisposable subscriptions;
    for (int64_t i = 0; i < state.range(0); ++i) subscriptions.Add(property.Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The property starts at 0 and the values count up from 1, so a set never repeats the
        // value already held.
        property.SetValue(++value);
        benchmark::DoNotOptimize(sum);
    }
    ReportAllocations(state, bench::AllocationCount() - before, "allocs_per_change");
}

void BM_SubscribeAndDispose(benchmark::State& state) {
    auto stream = std::make_shared<engine::Subject<int>>();
    engine::CompositeDisposable others;
    // Three standing subscribers, so that the timed one joins and leaves a list that is not empty.
    for (int i = 0; i < 3; ++i) others.Add(stream->Subscribe([](int) {}));
    int64_t sum = 0;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto subscription = stream->Subscribe([&sum](int v) { sum += v; });
        // Disposed in the same pass, or the stream would gain a subscriber with every iteration
        // and later passes would measure a longer list.
        subscription->Dispose();
    }
    ReportAllocations(state, bench::AllocationCount() - before, "allocs_per_subscription");
}

}  // namespace

BENCHMARK(BM_StreamPublish)->Arg(1)->Arg(3)->Arg(5);
BENCHMARK(BM_ObservableValueChange)->Arg(3);
BENCHMARK(BM_SubscribeAndDispose);
