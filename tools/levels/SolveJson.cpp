/*
 * Converts the solver's result for one stage into a JSON object whose members keep the order in
 * which they are written here.
 */
#include "tools/levels/SolveJson.h"

namespace levels {

nlohmann::ordered_json SolveJson(int lv, int stage, const StageSolution& solved) {
    using Json = nlohmann::ordered_json;
    Json drags = Json::array();
    for (const SolvedDrag& drag : solved.solution) {
        // A negative target marks a drag to a cell, written as [x, y]; target 2 becomes {"target":
        // 2}.
        Json to = drag.target >= 0 ? Json{{"target", drag.target}} : Json::array({drag.to.x, drag.to.y});
        drags.push_back(Json{{"from", Json::array({drag.from.x, drag.from.y})}, {"to", std::move(to)}});
    }
    // The drag count is the length of the solution. It is null for a stage that cannot be won, so
    // that it is not mistaken for a win in 0 drags.
    return Json{{"level", lv},
                {"stage", stage},
                {"winnable", solved.winnable},
                {"minDrags", solved.winnable ? Json(solved.solution.size()) : Json(nullptr)},
                {"solution", std::move(drags)},
                {"deadEnds", solved.deadEnds}};
}

}  // namespace levels
