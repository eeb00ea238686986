/*
 * Turns a search result into one JSON object whose members keep the order written here, shifting
 * indexes to count from 1.
 */
#include "tools/levels/SolveJson.h"

namespace levels {

nlohmann::ordered_json SolveJson(int lv, int stage, const StageSolution& solved) {
    using Json = nlohmann::ordered_json;
    Json drags = Json::array();
    for (const SolvedDrag& drag : solved.solution) {
        // A negative target means the drag ends on a cell: target 0 gives {"target": 1}, while -1
        // with cell (2, 0) gives [3, 1].
        Json to = drag.target >= 0 ? Json{{"target", drag.target + 1}} : Json::array({drag.to.x + 1, drag.to.y + 1});
        drags.push_back(Json{{"from", Json::array({drag.from.x + 1, drag.from.y + 1})}, {"to", std::move(to)}});
    }
    return Json{{"level", lv + 1},
                {"stage", stage + 1},
                {"winnable", solved.winnable},
                {"minDrags", solved.winnable ? Json(solved.solution.size()) : Json(nullptr)},
                {"solution", std::move(drags)},
                {"deadEnds", solved.deadEnds}};
}

}  // namespace levels
