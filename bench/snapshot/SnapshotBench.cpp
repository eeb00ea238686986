// The cost of one scene snapshot of a 300-object scene (a UI layer with buttons and labels, a world of tiles
// with colliders, characters and a confetti burst): taken as JSON, as text, and written to a file; each also as
// a share of one 16.7 ms frame, in processor time (steady on a busy machine) and in wall time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Snapshot.h"
#include "engine/UI.h"

namespace {

using namespace engine;
// One frame at 60 frames a second, about 16666.7 microseconds. The shares are fractions of it, not
// percentages: a snapshot of 1000 microseconds is reported as 0.06.
constexpr double kFrameMicros = 1e6 / 60.0;
constexpr int kObjects = 300;

// Makes a UI object under `parent` and places it by `r`, whose x and y count from the parent, not
// from the screen. The caller adds the components that make it a button, a label or an icon.
GameObject& Element(World& w, const std::string& name, Transform& parent, Rect r) {
    GameObject& go = w.CreateUIObject(name, &parent);
    RectTransform* rt = go.GetRectTransform();
    // Both anchors and the pivot sit at the same corner, so the position and size in `r` are plain
    // offsets from that corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return go;
}

// 300 objects: camera, canvas, 20 buttons with labels (60), 8 x 8 tiles each with an item (128), 12 characters
// with a balloon (24), confetti, and 85 plain markers.
void LoadScene(World& world) {
    // The scene is registered here and loaded below by the same name, so the two strings must stay
    // equal.
    world.RegisterScene("Busy", [](World& w, Scene&) {
        GameObject& cameraGo = w.CreateGameObject("MainCamera");
        cameraGo.SetTag("MainCamera");
        cameraGo.GetTransform().SetPosition({0, 0, 10});
        cameraGo.AddComponent<Camera>();
        GameObject& canvasGo = w.CreateUIObject("Canvas");
        canvasGo.AddComponent<Canvas>();
        canvasGo.AddComponent<CanvasGroup>();
        for (int i = 0; i < 20; ++i) {
            GameObject& button =
                Element(w, "Button" + std::to_string(i), canvasGo.GetTransform(),
                        {40.0f + 50.0f * static_cast<float>(i % 10), 1600.0f - 120.0f * (i / 10.0f), 200, 100});
            button.AddComponent<Image>().sprite = Sprite::Shape(eSpriteKind::RoundedRect, glm::vec4(0.2f, 0.5f, 1, 1));
            button.AddComponent<Button>();
            GameObject& label = Element(w, "Label", button.GetTransform(), {0, 0, 200, 100});
            label.AddComponent<Text>().text = "Label " + std::to_string(i);
            Element(w, "Icon", button.GetTransform(), {10, 10, 40, 40}).AddComponent<Image>();
        }
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                GameObject& tile = w.CreateGameObject("Tile");
                // Cells are 0.55 apart, so x runs from -2 to 1.85 and y from -4 to -0.15, which
                // leaves the row of characters at y 2.5 clear of the grid.
                tile.GetTransform().SetPosition({-2.0f + 0.55f * col, -4.0f + 0.55f * row, 0});
                tile.AddComponent<SpriteRenderer>().sprite = Sprite::Shape(eSpriteKind::RoundedRect, glm::vec4(1));
                tile.AddComponent<BoxCollider>();
                GameObject& item = w.CreateGameObject("Item", &tile.GetTransform());
                item.AddComponent<SpriteRenderer>().sprite = Sprite::Emoji("\xF0\x9F\x8D\x8E", "Apple");
                item.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
            }
        for (int i = 0; i < 12; ++i) {
            GameObject& character = w.CreateGameObject("Character");
            character.GetTransform().SetPosition({-2.5f + 0.45f * i, 2.5f, 0});
            character.AddComponent<SpriteRenderer>().sprite = Sprite::Emoji("\xF0\x9F\x90\xA7");
            character.AddComponent<Animator>();
            GameObject& balloon = w.CreateGameObject("Balloon", &character.GetTransform());
            // Each balloon gets a material of its own, so the twelve do not share one.
            balloon.AddComponent<MeshRenderer>().material = std::make_shared<Material>();
        }
        ParticleSystem& confetti = w.CreateGameObject("Confetti").AddComponent<ParticleSystem>();
        confetti.burstCount = 300;
        confetti.Play();
        // Fills up to the total by asking the world for its real count: 1 + 1 + 60 + 128 + 24 + 1
        // = 215 objects stand before this loop, so 85 markers follow. If the part above grows,
        // fewer markers are made; beyond 300 none are, and the check in Measure reports it.
        for (int i = 0; w.AllObjects().size() < static_cast<size_t>(kObjects); ++i)
            w.CreateGameObject("Marker" + std::to_string(i));
    });
    world.LoadScene("Busy");
    // Ten steps, a sixth of a second of game time, so that the snapshot is taken of a scene that
    // has already run and not of one just built.
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60.0);
}

// Processor time used by the calling thread alone, in microseconds. Waiting and the work of other
// threads do not count, so only differences between two calls on the same thread mean anything.
double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Builds a fresh scene, runs `snapshot` once per iteration and reports the mean cost of one call.
// The scene is set up before the loop, so its cost is in neither the library's time nor the
// counters.
template <class F>
void Measure(benchmark::State& state, F&& snapshot) {
    World world;
    LoadScene(world);
    // The figures are only comparable for the stated size. Once the error is set, the loop below
    // runs no iteration.
    if (world.AllObjects().size() != static_cast<size_t>(kObjects)) state.SkipWithError("the scene is not 300 objects");
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMicros();
    for (auto _ : state) snapshot(world);
    // At least 1, so that the divisions below can never be by zero.
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    // Both clocks are read once around the whole loop and divided by the iteration count, which
    // keeps the cost of reading them out of the single snapshot.
    const double cpu = (ThreadCpuMicros() - cpuStart) / n;
    const double wall = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / n;
    state.counters["cpu_us"] = cpu;
    state.counters["cpu_share_of_16.7ms"] = cpu / kFrameMicros;
    state.counters["wall_us"] = wall;
    state.counters["wall_share_of_16.7ms"] = wall / kFrameMicros;
}

// DoNotOptimize keeps the result alive for the compiler; otherwise a snapshot nobody reads could
// be dropped from the measurement.
void BM_SnapshotJson300(benchmark::State& state) {
    Measure(state, [](const World& w) { benchmark::DoNotOptimize(Snapshot::Take(w)); });
}

void BM_SnapshotText300(benchmark::State& state) {
    Measure(state, [](const World& w) { benchmark::DoNotOptimize(Snapshot::Text(w)); });
}

void BM_SnapshotWrite300(benchmark::State& state) {
    // The path is worked out once, outside the timed loop, and each iteration writes to the same
    // file.
    const auto file = std::filesystem::temp_directory_path() / "brinvale-snapshot-bench.json";
    Measure(state, [&](const World& w) { Snapshot::Write(w, file); });
    // Measure has returned by now, so the last write is done before the file is removed.
    std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(BM_SnapshotJson300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotText300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotWrite300)->Unit(benchmark::kMicrosecond);
