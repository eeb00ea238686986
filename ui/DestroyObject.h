#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ui {

// Timed self-destruction: once `Delay` seconds of game time have passed, asks for the target's destruction a
// further `Delay` later, so the target goes about twice `Delay` after start (at once for 0).
class DestroyObject : public engine::ComponentT<DestroyObject> {
public:
    // "this" or the name of an object anywhere in the loaded scenes.
    std::string ObjectName = "this";
    float Delay = 0;

protected:
    void Start() override;
    void Update() override;
    double IdleFor() const override;

private:
    engine::Ref<engine::GameObject> _destroyObject;
    float _elapcetime = 0;
};

}  // namespace ui
