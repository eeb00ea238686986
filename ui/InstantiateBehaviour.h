#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ui {

// On an animation state: once the state has run for `Delay` seconds of game time, creates one copy of
// `Prefab` under the parent ("this": the animator's object, else an object named so in the loaded scenes) with
// the given local pose. One copy per behaviour, however often the state is entered.
class InstantiateBehaviour : public engine::StateMachineBehaviour {
public:
    float Delay = 0;
    engine::Ref<engine::GameObject> Prefab;
    std::string Parent = "this";
    glm::vec3 InitialPosition{0.0f};
    // Euler angles in degrees.
    glm::vec3 InitialRotation{0.0f};
    glm::vec3 InitialScale{1.0f};

    std::unique_ptr<engine::StateMachineBehaviour> Clone() const override {
        return std::make_unique<InstantiateBehaviour>(*this);
    }
    void OnStateEnter(engine::Animator& animator) override;
    void OnStateUpdate(engine::Animator& animator) override;
    double IdleFor(const engine::Animator& animator) const override;

private:
    void Create(engine::Animator& animator);

    float _elapceTime = 0;
    engine::Ref<engine::GameObject> _objParent;
    bool _once = false;
};

}  // namespace ui
