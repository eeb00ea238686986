/*
 * Looks up its target on entering the state, then counts game time in the updates and destroys the
 * target when the delay is reached.
 */
#include "ui/DestroyBehaviour.h"

#include "engine/World.h"

namespace ui {

engine::GameObject* DestroyBehaviour::FindTarget(engine::Animator& animator) const {
    engine::GameObject& self = animator.GetGameObject();
    // The two reserved names come first, so a child called "parent" cannot be reached by that
    // name.
    if (Name == "this") return &self;
    if (Name == "parent") {
        engine::Transform* parent = self.GetTransform().Parent();
        return parent ? &parent->GetGameObject() : nullptr;
    }
    if (OwnChild) {
        engine::Transform* child = self.GetTransform().Find(Name);
        return child ? &child->GetGameObject() : nullptr;
    }
    return animator.GetWorld().Find(Name);
}

void DestroyBehaviour::OnStateEnter(engine::Animator& animator) {
    _objDestroy = FindTarget(animator);
    if (!_objDestroy) animator.GetWorld().GetLog().Info("破壊するオブジェクトがないよ：" + Name);
}

double DestroyBehaviour::IdleFor(const engine::Animator& animator) const {
    return _objDestroy ? animator.GetWorld().GetTime().UnscaledSeconds(Delay - _elapceTime) : engine::Time::kForever;
}

void DestroyBehaviour::OnStateUpdate(engine::Animator& animator) {
    // Tested before this frame's time is added, so a delay of 0 acts in the first update.
    if (Delay <= _elapceTime && _objDestroy) animator.GetWorld().Destroy(_objDestroy.Get());
    _elapceTime += static_cast<float>(animator.GetWorld().GetTime().DeltaTime());
}

}  // namespace ui
