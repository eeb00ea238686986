#pragma once
// The base of an actor item: a component that performs one visible action on a target object and reports on
// OnFinishedDetector when it is done (the component itself) or why it could not (an error).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Rx.h"

namespace ingame {

class UseActorItemBehaviour : public engine::Component {
public:
    UseActorItemBehaviour() = default;
    // A clone keeps the templates; its stream and target start afresh.
    UseActorItemBehaviour(const UseActorItemBehaviour& other)
        : engine::Component(other), sourcePrefabArray(other.sourcePrefabArray) {}
    ~UseActorItemBehaviour() override = default;

    engine::Observable<UseActorItemBehaviour*> OnFinishedDetector() const;
    // True when index >= 0, there are templates, and index is below their count.
    bool IsSafeSourcePrefabArraySize(int index) const;
    UseActorItemBehaviour& AttachLinkTargetObject(engine::GameObject* targetObject);

    // Undoes what the action created.
    virtual void Dispose() = 0;
    virtual UseActorItemBehaviour& Initialize() { return *this; }
    virtual UseActorItemBehaviour& DoAction() = 0;

    // What the action creates, set on the component's template (may be empty).
    std::vector<engine::Ref<engine::GameObject>> sourcePrefabArray;

protected:
    void OnDestroy() override;
    engine::Subject<UseActorItemBehaviour*>& FinishedSubject() const;

    mutable std::shared_ptr<engine::Subject<UseActorItemBehaviour*>> _finishedSubject;
    engine::Ref<engine::GameObject> _targetObject;
};

}  // namespace ingame
