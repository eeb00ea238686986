/*
 * Creates the finished stream the first time it is asked for, holds the target the action works
 * on, and disposes the stream with the component.
 */
#include "ingame/UseActorItemBehaviour.h"

namespace ingame {

engine::Subject<UseActorItemBehaviour*>& UseActorItemBehaviour::FinishedSubject() const {
    if (!_finishedSubject) _finishedSubject = std::make_shared<engine::Subject<UseActorItemBehaviour*>>();
    return *_finishedSubject;
}

engine::Observable<UseActorItemBehaviour*> UseActorItemBehaviour::OnFinishedDetector() const {
    // Called only to create the subject, so the dereference below cannot meet null.
    FinishedSubject();
    return _finishedSubject->AsObservable();
}

bool UseActorItemBehaviour::IsSafeSourcePrefabArraySize(int index) const {
    return index >= 0 && !sourcePrefabArray.empty() && static_cast<size_t>(index) < sourcePrefabArray.size();
}

UseActorItemBehaviour& UseActorItemBehaviour::AttachLinkTargetObject(engine::GameObject* targetObject) {
    _targetObject = targetObject;
    return *this;
}

void UseActorItemBehaviour::OnDestroy() {
    // Null when nobody ever asked for the stream.
    if (_finishedSubject) _finishedSubject->Dispose();
}

}  // namespace ingame
