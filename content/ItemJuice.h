#pragma once
// How a grid item answers the player's hand, drawn around what the rules decide: it lifts while held (grows, its
// shadow drops and darkens), pops when a merge lands on it (an overshoot and a burst of sparks in the item's
// colours) and wears a warning mark while it is an item that fails the level.
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "ingame/GrabItemBehaviour.h"

namespace content {

class ItemJuice : public engine::ComponentT<ItemJuice> {
public:
    static constexpr float kLiftGrowth = 0.14f;
    static constexpr float kLiftSeconds = 0.08f;
    static constexpr float kPopSeconds = 0.4f;
    static constexpr float kPopOvershoot = 0.28f;
    // How far the sparks fly, as a share of the item's side.
    static constexpr float kSparkReach = 0.75f;

    // Set in the template.
    engine::Ref<ingame::GrabItemBehaviour> item;
    std::vector<engine::Ref<engine::RectTransform>> lifted;  // grow with the lift and the pop
    engine::Ref<engine::Image> shadow;
    engine::Ref<engine::GameObject> dangerMark;
    std::vector<engine::Ref<engine::Image>> sparks;

    // 0 at rest, 1 fully lifted.
    float Lift() const { return _lift; }
    bool Popping() const { return _popAge >= 0.0f; }
    // The merge that lands here: the overshoot and the sparks start over.
    void Pop();
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void LateUpdate() override;
    double IdleFor() const override;

private:
    float LiftTarget() const;
    void ShowPop();

    float _lift = 0.0f;
    float _popAge = -1.0f;
    glm::vec4 _shadowColor{0.0f};
    bool _shadowKnown = false;
    ingame::eGrabItemState _lastState = ingame::eGrabItemState::Stable;
    int _lastGrade = -1;
};

}  // namespace content
