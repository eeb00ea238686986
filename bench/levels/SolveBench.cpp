// Solving the shipped levels: every stage in one go, and the stage that takes longest on its own.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"

namespace {

// A file that cannot be opened yields empty text rather than an error here; the parser given the
// text has to deal with it.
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

// Parsed once, on the first call. The benchmarks call this before their timing loops, so reading
// and parsing stay out of the measured time.
const Shipped& Data() {
    static const Shipped shipped;
    return shipped;
}

void BM_SolveAllShippedStages(benchmark::State& state) {
    const Shipped& s = Data();
    int64_t stages = 0;
    int64_t positions = 0;
    for (auto _ : state) {
        // Both totals restart with each iteration, so the counters describe one pass over the
        // stages and not a sum that grows with the iteration count.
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
struct Worst {
    int lv = 0;
    int stage = 0;
    // Below any real count, so the first stage examined replaces it even if its count is zero.
    int64_t positions = -1;
};

Worst WorstStage(const Shipped& s) {
    Worst worst;
    for (int lv = 0; lv < s.design.GetLvLength(); ++lv)
        for (int stage = 0; stage < s.design.GetStageLength(lv); ++stage) {
            const int64_t n = SolveStage(StagePuzzle::FromDesign(s.design, s.items, lv, stage)).positions;
            // The strict comparison keeps the earliest stage on a tie: counts of 40, 90 and 90
            // select the second.
            if (n > worst.positions) worst = {lv, stage, n};
        }
    return worst;
}

// The solver is a template parameter so that both variants run through the same code on the same
// puzzle. A default argument does not carry through a function pointer, so the call below has to
// pass the second argument itself.
template <StageSolution (*Solve)(const StagePuzzle&, int64_t)>
void BM_SolveWorstShippedStage(benchmark::State& state) {
    const Shipped& s = Data();
    // The search for the stage runs before the timing loop and uses SolveStage whichever solver is
    // measured. The "positions" counter therefore holds SolveStage's count in both variants.
    const Worst worst = WorstStage(s);
    const StagePuzzle puzzle = StagePuzzle::FromDesign(s.design, s.items, worst.lv, worst.stage);
    for (auto _ : state) benchmark::DoNotOptimize(Solve(puzzle, 4'000'000).winnable);
    state.counters["level"] = worst.lv;
    state.counters["stage"] = worst.stage;
    state.counters["positions"] = static_cast<double>(worst.positions);
}
// Split by item type, as the tool and the game solve.
BENCHMARK_TEMPLATE(BM_SolveWorstShippedStage, SolveStage)->Unit(benchmark::kMicrosecond);
// One search over whole positions: what the split saves.
BENCHMARK_TEMPLATE(BM_SolveWorstShippedStage, SolveStageWhole)->Unit(benchmark::kMillisecond);

}  // namespace
