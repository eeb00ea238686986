/*
 * Publishes clicks on a lazily created stream; pointer and scripted clicks share one path, so both
 * pass the same interactable checks.
 */
#include "engine/Button.h"

#include "engine/UI.h"

namespace engine {

Observable<Unit> Button::OnClickAsObservable() {
    if (!_onClick) _onClick = std::make_shared<Subject<Unit>>();
    return _onClick;
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    if (!UIQueries::Interactable(GetGameObject())) return;
    if (_onClick) _onClick->OnNext(Unit{});
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnDestroy() {
    if (_onClick) _onClick->OnCompleted();
}

}  // namespace engine
