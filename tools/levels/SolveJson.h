#pragma once
// A stage's search result as `brinvale-levels solve` prints it, one JSON object per line.
#include <nlohmann/json.hpp>

#include "config/StageSolver.h"

namespace levels {

// {"level", "stage", "winnable", "minDrags" (null when not winnable), "solution": [{"from": [c, r], "to": [c, r]
// | {"target": k}}], "deadEnds"}; levels, stages, columns, rows and targets counted from 1, as the stage files do.
// `lv` and `stage` from 0, as the design holds them.
nlohmann::ordered_json SolveJson(int lv, int stage, const StageSolution& solved);

}  // namespace levels
