#pragma once
#include <string_view>

#include "engine/Animator.h"
#include "engine/Object.h"

namespace ui {

// A handle that pauses an animator and later resumes a state where it stopped.
class PauseAbleAnimator {
public:
    PauseAbleAnimator() = default;
    explicit PauseAbleAnimator(engine::Animator* animator) : _target(animator) {}

    void SetAnimator(engine::Animator* animator) { _target = animator; }
    // Disables the animator and remembers the current state's normalized time.
    void Pause();
    // Only while paused: enables the animator and plays `name` from the remembered time.
    void Play(std::string_view name);

private:
    engine::Ref<engine::Animator> _target;
    float _startTime = 0;
};

}  // namespace ui
