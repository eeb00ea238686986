/*
 * Freezes an animator by disabling it, then restarts a named state from the saved time.
 */
#include "ui/PauseAbleAnimator.h"

namespace ui {

void PauseAbleAnimator::Pause() {
    if (!_target) return;
    _target->SetEnabled(false);
    _startTime = _target->NormalizedTime();
}

void PauseAbleAnimator::Play(std::string_view name) {
    // An enabled animator is left alone, so Play without a Pause doesn't restart it.
    if (name.empty() || !_target || _target->Enabled()) return;
    _target->SetEnabled(true);
    _target->Play(name, 0, _startTime);
}

}  // namespace ui
