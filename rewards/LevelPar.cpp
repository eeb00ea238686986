/*
 * Builds the table of pars, one row per level and one number per stage, and answers lookups in it.
 * The table comes either from the asset's text or from running the solver over a whole design;
 * ToJson writes the shape that FromText reads, so a solved table can be stored and loaded again.
 * Zero means unknown throughout: an unsolved stage is stored as 0 and an index outside the table
 * reads as 0.
 */
#include "rewards/LevelPar.h"

#include "config/JsonAsset.h"
#include "config/JsonFormatError.h"
#include "config/JsonObjectReader.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"

namespace rewards {

LevelPar LevelPar::FromText(std::string_view text) {
    const nlohmann::json root = config::ParseJsonText(text);
    config::JsonObjectReader reader(root, "");
    const nlohmann::json* levels = reader.FindArray("levels");
    reader.RejectUnknownMembers();
    std::vector<std::vector<int>> pars;
    // Without the array the table is empty, and both lookups then answer 0.
    if (!levels) return LevelPar(std::move(pars));
    for (size_t lv = 0; lv < levels->size(); ++lv) {
        const nlohmann::json& level = (*levels)[lv];
        const std::string pointer = config::JsonPointerChild(reader.PointerOf("levels"), lv);
        if (!level.is_array()) throw config::JsonFormatError(pointer, "expected an array of stage pars");
        std::vector<int>& stages = pars.emplace_back();
        for (size_t s = 0; s < level.size(); ++s) {
            const nlohmann::json& par = level[s];
            // The type test comes first because get would raise the JSON library's own error on a
            // string or an object. The range is tested on 64 bits, before the value is narrowed to
            // int.
            if (!par.is_number_integer() || par.get<int64_t>() < 0 || par.get<int64_t>() > 100000)
                throw config::JsonFormatError(config::JsonPointerChild(pointer, s),
                                              "expected a whole number of drags from 0 to 100000");
            stages.push_back(par.get<int>());
        }
    }
    return LevelPar(std::move(pars));
}

std::shared_ptr<LevelPar> LevelPar::LoadResource(engine::Resources& resources, const std::string& path) {
    return config::LoadJsonAsset<LevelPar>(resources, path, "LevelPar");
}

LevelPar LevelPar::FromDesign(const LevelDesignData& design, const ItemConfig& items) {
    std::vector<std::vector<int>> pars;
    for (int lv = 0; lv < design.GetLvLength(); ++lv) {
        std::vector<int>& stages = pars.emplace_back();
        for (int s = 0; s < design.GetStageLength(lv); ++s) {
            const StageSolution solved = SolveStage(StagePuzzle::FromDesign(design, items, lv, s));
            // The solution's length counts only when the solver reports both flags.
            stages.push_back(solved.complete && solved.winnable ? static_cast<int>(solved.solution.size()) : 0);
        }
    }
    return LevelPar(std::move(pars));
}

nlohmann::ordered_json LevelPar::ToJson() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const std::vector<int>& stages : _stagePars) levels.push_back(stages);
    return {{"levels", std::move(levels)}};
}

int LevelPar::StagePar(int lv, int stage) const {
    if (lv < 0 || static_cast<size_t>(lv) >= _stagePars.size()) return 0;
    const std::vector<int>& stages = _stagePars[static_cast<size_t>(lv)];
    if (stage < 0 || static_cast<size_t>(stage) >= stages.size()) return 0;
    return stages[static_cast<size_t>(stage)];
}

int LevelPar::ParFrom(int lv, int fromStage) const {
    if (lv < 0 || static_cast<size_t>(lv) >= _stagePars.size()) return 0;
    const std::vector<int>& stages = _stagePars[static_cast<size_t>(lv)];
    int total = 0;
    for (size_t s = static_cast<size_t>(std::max(fromStage, 0)); s < stages.size(); ++s) {
        // One unknown stage voids the whole sum, as a partial par would be too low: {4, 0, 6}
        // gives 0 from stage 0, but 6 from stage 2.
        if (stages[s] <= 0) return 0;
        total += stages[s];
    }
    return total;
}

}  // namespace rewards
