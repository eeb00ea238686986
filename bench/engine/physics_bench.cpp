// A ray cast from the main camera through the middle of a grid of box colliders (a game board with its items,
// plus other objects that have no collider), and finding every collider by type. Allocations are counted per
// query.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCount.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/World.h"

namespace {

struct Board {
    engine::World world;
    engine::Camera* camera = nullptr;

    explicit Board(int colliders) {
        world.RegisterScene("Board", [](engine::World&, engine::Scene&) {});
        world.LoadScene("Board");
        engine::GameObject& cam = world.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, 10});
        camera = &cam.AddComponent<engine::Camera>();
        const int side = 20;
        for (int i = 0; i < colliders; ++i) {
            engine::GameObject& cell = world.CreateGameObject("Cell");
            cell.GetTransform().SetPosition({static_cast<float>(i % side) * 0.5f - 5.0f,
                                             static_cast<float>(i / side % side) * 0.5f - 5.0f,
                                             -static_cast<float>(i / (side * side))});
            cell.AddComponent<engine::BoxCollider>().size = {0.45f, 0.45f, 0.2f};
            // A picture on a child, as items have: an object the query has to pass over.
            engine::GameObject& picture = world.CreateGameObject("Picture", &cell.GetTransform());
            picture.AddComponent<engine::SpriteRenderer>();
        }
        world.Step(1.0 / 60);
    }
};

void Report(benchmark::State& state, std::size_t allocations, const char* name) {
    state.counters[name] = static_cast<double>(allocations) /
                           static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_Raycast(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    const engine::Ray ray = board.camera->ScreenPointToRay({540, 960, 0});
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto hit = engine::Physics::Raycast(board.world, ray);
        benchmark::DoNotOptimize(hit);
    }
    Report(state, bench::AllocationCount() - before, "allocs_per_cast");
}
BENCHMARK(BM_Raycast)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FindObjectsOfType(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto all = board.world.FindObjectsOfType<engine::BoxCollider>();
        benchmark::DoNotOptimize(all.data());
    }
    Report(state, bench::AllocationCount() - before, "allocs_per_find");
}
BENCHMARK(BM_FindObjectsOfType)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
