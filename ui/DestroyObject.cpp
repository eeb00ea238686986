#include "ui/DestroyObject.h"

#include "engine/World.h"

namespace ui {

void DestroyObject::Start() { _destroyObject = ObjectName == "this" ? &GetGameObject() : GetWorld().Find(ObjectName); }

double DestroyObject::IdleFor() const {
    // Once asked for, the destruction is the world's to schedule.
    if (!_destroyObject || _elapcetime >= Delay) return engine::Time::kForever;
    return GetWorld().GetTime().UnscaledSeconds(Delay - _elapcetime);
}

void DestroyObject::Update() {
    _elapcetime += static_cast<float>(GetWorld().GetTime().DeltaTime());
    // Repeated every frame until the object is gone; the engine keeps the earliest request.
    if (_elapcetime >= Delay && _destroyObject) GetWorld().Destroy(_destroyObject.Get(), Delay);
}

}  // namespace ui
