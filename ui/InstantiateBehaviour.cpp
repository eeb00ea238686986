/*
 * Resolves a parent when its state is entered, adds up frame time on each update, and makes a
 * single copy of the prefab once the delay is reached.
 */
#include "ui/InstantiateBehaviour.h"

#include "engine/World.h"

namespace ui {

void InstantiateBehaviour::OnStateEnter(engine::Animator& animator) {
    // Entering the state again looks the parent up afresh but leaves the elapsed time as it was.
    _objParent = Parent == "this" ? &animator.GetGameObject() : animator.GetWorld().Find(Parent);
}

double InstantiateBehaviour::IdleFor(const engine::Animator& animator) const {
    return _once ? engine::Time::kForever : animator.GetWorld().GetTime().UnscaledSeconds(Delay - _elapceTime);
}

void InstantiateBehaviour::OnStateUpdate(engine::Animator& animator) {
    // The check comes before this frame's time is added: with Delay 0.5 and frames of 0.25 s the
    // third update creates the copy, and with Delay 0 the first does.
    if (Delay <= _elapceTime && !_once) {
        Create(animator);
        // Set even when nothing could be made, so a content fault is reported once and not every frame.
        _once = true;
    }
    _elapceTime += static_cast<float>(animator.GetWorld().GetTime().DeltaTime());
}

void InstantiateBehaviour::Create(engine::Animator& animator) {
    engine::World& world = animator.GetWorld();
    if (!Prefab) {
        world.GetLog().Error("[InstantiateBehaviour] no prefab is set; nothing is created");
        return;
    }
    if (!_objParent) {
        world.GetLog().Error("[InstantiateBehaviour] no parent object named " + Parent + "; nothing is created");
        return;
    }
    engine::Transform& copy = world.Instantiate(*Prefab, &_objParent->GetTransform()).GetTransform();
    copy.SetLocalPosition(InitialPosition);
    copy.SetLocalEulerAngles(InitialRotation);
    copy.SetLocalScale(InitialScale);
}

}  // namespace ui
