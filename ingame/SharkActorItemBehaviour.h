#pragma once
// The actor item that brings a shark onto its target: DoAction puts a copy of the first template under the
// target (keeping its world pose) and reports the component; Dispose removes the shark again.
#include "engine/Object.h"
#include "ingame/UseActorItemBehaviour.h"

namespace ingame {

class SharkActorItemBehaviour : public engine::ComponentT<SharkActorItemBehaviour, UseActorItemBehaviour> {
public:
    SharkActorItemBehaviour() = default;
    SharkActorItemBehaviour(const SharkActorItemBehaviour& other)
        : engine::ComponentT<SharkActorItemBehaviour, UseActorItemBehaviour>(other) {}

    // Reports "Target is null." or "Source prefab not attached." as an invalid-argument error instead.
    UseActorItemBehaviour& DoAction() override;
    void Dispose() override;
    // The shark the last action created; nullptr when none.
    engine::GameObject* SharkObject() const { return _sharkObject.Get(); }

private:
    engine::Ref<engine::GameObject> _sharkObject;
};

}  // namespace ingame
