#pragma once
// The par of every shipped stage: the fewest drags that win it, as the level solver finds them
// (`brinvale-levels par` writes the asset from the level design data). Shipped beside the levels so that the
// game never searches at run time; a test keeps it in step with the levels.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"

namespace engine {
class Resources;
}

namespace rewards {

class LevelPar {
public:
    static constexpr const char* ResourcePath = "LvData/LevelPar";

    LevelPar() = default;
    explicit LevelPar(std::vector<std::vector<int>> stagePars) : _stagePars(std::move(stagePars)) {}

    // {"levels": [[par of stage 1, par of stage 2, ...], ...]}; raises config::JsonFormatError for another shape.
    static LevelPar FromText(std::string_view text);
    static std::shared_ptr<LevelPar> LoadResource(engine::Resources& resources, const std::string& path);
    // Solves every stage of the design; a stage that cannot be won has par 0.
    static LevelPar FromDesign(const LevelDesignData& design, const ItemConfig& items);
    nlohmann::ordered_json ToJson() const;

    // 0 for a level or stage it does not know.
    int StagePar(int lv, int stage) const;
    // The pars of stages `fromStage` to the level's last added up; 0 when any of them is unknown.
    int ParFrom(int lv, int fromStage) const;
    int LevelCount() const { return static_cast<int>(_stagePars.size()); }

private:
    std::vector<std::vector<int>> _stagePars;
};

}  // namespace rewards
