#pragma once
#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "ui/FadeMask.h"

namespace ui {

// The resident holder of the effect camera, the fade mask, the confetti and the stage-clear effect template.
class VfxManager : public engine::ComponentT<VfxManager> {
public:
    engine::Ref<engine::Camera> effectCamera;
    engine::Ref<engine::ParticleSystem> confettiCannon;
    engine::Ref<FadeMask> fadeMask;
    engine::Ref<engine::GameObject> stageClearSource;

    void PlayWithActivateConfettiCannon();
    // Stops and clears a playing confetti; its object stays active.
    void InactivateConfettiCannon();
    engine::Camera* GetEffectCamera() const { return effectCamera.Get(); }
    FadeMask* Fade() const { return fadeMask.Get(); }
    // A copy of the stage-clear effect at a world position, untracked: the template removes itself.
    void PlayStageClear(const glm::vec3& offset);
};

}  // namespace ui
