/*
 * Runs one action that copies a template under a target and reports the outcome on the finished
 * stream, as a value or an error.
 */
#include "ingame/SharkActorItemBehaviour.h"

#include <stdexcept>

#include "common/CommonUtility.h"
#include "engine/World.h"

namespace ingame {

UseActorItemBehaviour& SharkActorItemBehaviour::DoAction() {
    auto& finished = FinishedSubject();
    // A disposed stream ends the action before anything is created.
    if (finished.IsDisposed()) return *this;
    engine::GameObject* target = _targetObject.Get();
    if (!target) {
        finished.OnError(std::make_exception_ptr(std::invalid_argument("Target is null.")));
        return *this;
    }
    engine::GameObject* source = sourcePrefabArray.empty() ? nullptr : sourcePrefabArray.front().Get();
    if (!source) {
        finished.OnError(std::make_exception_ptr(std::invalid_argument("Source prefab not attached.")));
        return *this;
    }
    engine::GameObject& shark = GetWorld().Instantiate(*source);
    // Stored before OnNext, so that a subscriber can already read SharkObject.
    _sharkObject = &shark;
    shark.GetTransform().SetParent(&target->GetTransform(), true);
    finished.OnNext(this);
    return *this;
}

void SharkActorItemBehaviour::Dispose() {
    CommonUtility::SafeDestroy(_sharkObject.Get());
    _sharkObject = nullptr;
}

}  // namespace ingame
