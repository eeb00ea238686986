#pragma once
// The title's look ahead: which place the player's levels come to next, and in how many levels ("Desert in 3
// levels"). Hidden when every level plays in the same place.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace content {

class NextPlaceBehaviour : public engine::ComponentT<NextPlaceBehaviour> {
public:
    engine::Ref<engine::Text> label;  // set in the scene

    // The line for a player at level `gameLevel` (0-based, unlooped) of levels playing in `scenes`, in order;
    // empty when no other place comes.
    static std::string NextPlaceLine(int gameLevel, const std::vector<std::string>& scenes);
    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;
};

}  // namespace content
