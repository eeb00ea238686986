// One save of the player as the game makes it (serialize, encrypt, write, flush, swap) and one load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/World.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace {

// A world with one save manager and one user, saving into a directory of its own. The process id
// in its name keeps two runs at the same time apart.
class SaveBench {
public:
    SaveBench()
        : _dir(std::filesystem::temp_directory_path() / ("brinvale-bench-" + std::to_string(::getpid()))),
          _world((std::filesystem::create_directories(_dir), engine::WorldOptions{.dataDir = _dir})) {
        _world.RegisterScene("System", [](engine::World&, engine::Scene&) {});
        _world.LoadScene("System");
        manager = &_world.CreateGameObject("System").AddComponent<userdata::SaveManagerBehaviour>();
        user = std::make_shared<userdata::User>();
        user->state.name = "Benchmark Player";
        user->SetToken(123456);
        manager->RegisterTargetUserData(user).SetActiveInitializedApp();
        // Writes a first save, so that SaveLoad has something to read.
        manager->FlushAllBuffer();
    }
    ~SaveBench() { std::filesystem::remove_all(_dir); }
    // A copy would remove the same directory a second time.
    SaveBench(const SaveBench&) = delete;
    SaveBench& operator=(const SaveBench&) = delete;

    // Points at a component made in `_world`, so it is valid only as long as this object.
    userdata::SaveManagerBehaviour* manager = nullptr;
    std::shared_ptr<userdata::User> user;

private:
    // Must stay declared before `_world`: members are initialized in this order, and the world's
    // options use the path.
    std::filesystem::path _dir;
    engine::World _world;
};

void SaveWrite(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) {
        // Changes the user before each flush, so every save carries new data.
        bench.user->AddToken(1);
        bench.manager->FlushAllBuffer();
    }
}
BENCHMARK(SaveWrite)->Unit(benchmark::kMicrosecond);

void SaveLoad(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) {
        auto loaded = bench.manager->LoadUserData<userdata::User>();
        if (!loaded) state.SkipWithError("the save did not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
