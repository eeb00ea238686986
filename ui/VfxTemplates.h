#pragma once
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

namespace ui {

// The look of the resident effects: the confetti cannon's settings and the stage-clear effect template, which
// removes its own copies once they have played.
class VfxTemplates {
public:
    static constexpr const char* kStageClearPath = "Effects/StageClear";
    // The copy's whole life: its bursts have faded well before the timed destruction takes it.
    static constexpr float kStageClearDestroyDelay = 1.0f;

    // Streams confetti until it is stopped (the result overlay switches it off).
    static void SetupConfettiCannon(engine::ParticleSystem& confetti);
    // Builds the stage-clear effect under `root`: a burst of stars and a ring of sparkles.
    static void BuildStageClear(engine::GameObject& root);
};

}  // namespace ui
