/*
 * Starts and clears the confetti and drops copies of the stage-clear effect into the world.
 */
#include "ui/VfxManager.h"

#include "common/CommonUtility.h"
#include "engine/World.h"

namespace ui {

void VfxManager::PlayWithActivateConfettiCannon() { CommonUtility::PlayWithActivate(confettiCannon.Get()); }

void VfxManager::InactivateConfettiCannon() {
    if (!confettiCannon || !confettiCannon->IsPlaying()) return;
    confettiCannon->Stop();
    confettiCannon->Clear();
}

void VfxManager::PlayStageClear(const glm::vec3& offset) {
    if (!stageClearSource) return;
    engine::GameObject& copy = GetWorld().Instantiate(*stageClearSource);
    copy.GetTransform().SetPosition(offset);
    // glm::quat takes w first, so this is the identity: the copy stands unrotated, whatever
    // rotation the template has.
    copy.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace ui
