#pragma once
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ui {

// On an animation state: destroys an object once the state has run for `Delay` seconds of game time.
// `Name` is "this" (the animator's object), "parent" (its parent), a child path under it (`OwnChild`) or the
// name of an object anywhere in the loaded scenes.
class DestroyBehaviour : public engine::StateMachineBehaviour {
public:
    float Delay = 0;
    std::string Name = "this";
    bool OwnChild = true;

    std::unique_ptr<engine::StateMachineBehaviour> Clone() const override {
        return std::make_unique<DestroyBehaviour>(*this);
    }
    void OnStateEnter(engine::Animator& animator) override;
    // The elapsed time carries over when the state is entered again.
    void OnStateUpdate(engine::Animator& animator) override;
    double IdleFor(const engine::Animator& animator) const override;

private:
    engine::GameObject* FindTarget(engine::Animator& animator) const;

    float _elapceTime = 0;
    engine::Ref<engine::GameObject> _objDestroy;
};

}  // namespace ui
