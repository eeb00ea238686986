// Solving the shipped levels: every stage in one go, and the stage that takes longest on its own.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "config/StagePuzzle.h"
#include "config/StageSolver.h"

namespace {

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(BRINVALE_ASSET_DIR) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Shipped {
    LevelDesignData design = LevelDesignData::FromText(ReadAsset("LvData/LevelConfig.json"));
    ItemConfig items = ItemConfig::FromText(ReadAsset("InGame/ItemConfig.json"));
};

const Shipped& Data() {
    static const Shipped shipped;
    return shipped;
}

void BM_SolveAllShippedStages(benchmark::State& state) {
    const Shipped& s = Data();
    int64_t stages = 0;
    int64_t positions = 0;
    for (auto _ : state) {
        stages = 0;
        positions = 0;
        for (int lv = 0; lv < s.design.GetLvLength(); ++lv)
            for (int stage = 0; stage < s.design.GetStageLength(lv); ++stage) {
                const StageSolution solved = SolveStage(StagePuzzle::FromDesign(s.design, s.items, lv, stage));
                benchmark::DoNotOptimize(solved.winnable);
                positions += solved.positions;
                ++stages;
            }
    }
    state.counters["stages"] = static_cast<double>(stages);
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_SolveAllShippedStages)->Unit(benchmark::kMillisecond);

// The stage with the most reachable positions stands for the worst case.
void BM_SolveWorstShippedStage(benchmark::State& state) {
    const Shipped& s = Data();
    int worstLv = 0;
    int worstStage = 0;
    int64_t most = -1;
    for (int lv = 0; lv < s.design.GetLvLength(); ++lv)
        for (int stage = 0; stage < s.design.GetStageLength(lv); ++stage) {
            const int64_t n = SolveStage(StagePuzzle::FromDesign(s.design, s.items, lv, stage)).positions;
            if (n > most) {
                most = n;
                worstLv = lv;
                worstStage = stage;
            }
        }
    const StagePuzzle puzzle = StagePuzzle::FromDesign(s.design, s.items, worstLv, worstStage);
    for (auto _ : state) benchmark::DoNotOptimize(SolveStage(puzzle).winnable);
    state.counters["level"] = worstLv;
    state.counters["stage"] = worstStage;
    state.counters["positions"] = static_cast<double>(most);
}
BENCHMARK(BM_SolveWorstShippedStage)->Unit(benchmark::kMicrosecond);

}  // namespace
