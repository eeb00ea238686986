// The two failure presentations of a failing drop: the characters' and the background's failed animation, or
// the shark that takes the last waiting character; either ends with the failure panel.
#include "engine/Tween.h"
#include "engine/World.h"
#include "ingame/BrinvaleController.h"

namespace ingame {

namespace {

constexpr float kPlainFailureHapticSeconds = 0.9f;
constexpr float kSharkHapticSeconds = 2.6f;
constexpr float kSharkPullDelaySeconds = 2.6f;
constexpr float kSharkPullSeconds = 1.2f;
constexpr float kSharkPullDepth = 2.0f;
constexpr float kSharkVictimHideSeconds = 4.0f;

using haptics::eHapticType;

}  // namespace

void BrinvaleController::FailLevel(GrabItemBehaviour& grabbed) {
    // A failing item ends the level, even when a balloon asks for exactly that item.
    SendTrackingEventFailed();
    grabbed.GetGameObject().SetActive(false);
    _grabObject = nullptr;
    if (sharkController)
        FailWithSharkAttack();
    else
        FailWithPlainPresentation();
}

void BrinvaleController::FailWithPlainPresentation() {
    // A scene without stage backgrounds still plays the characters' failure and opens the panel.
    if (static_cast<size_t>(_userStage) < _backgroundList.size())
        if (BackgroundBehaviour* bg = _backgroundList[static_cast<size_t>(_userStage)].Get())
            if (auto* animator = bg->GetComponent<engine::Animator>()) animator->SetTrigger(IsFailed);
    if (const std::vector<RescueTarget>* targets = CurrentTargets())
        for (const RescueTarget& t : *targets) {
            RescueTargetBalloon* balloon = t.balloonBehaviour.Get();
            if (t.rescued || !balloon) continue;
            if (auto* animator = balloon->GetGameObject().GetComponentInParent<engine::Animator>())
                animator->SetTrigger(IsFailed);
        }
    if (hapticWrapperBehaviour)
        hapticWrapperBehaviour->HapticContinues(eHapticType::HeavyImpact, kPlainFailureHapticSeconds);
    After(kPlainFailurePanelSeconds, [this] { OpenResultFailed(); });
}

void BrinvaleController::FailWithSharkAttack() {
    engine::World& world = GetWorld();
    engine::GameObject* victim = nullptr;
    if (const std::vector<RescueTarget>* targets = CurrentTargets())
        for (const RescueTarget& t : *targets) {
            RescueTargetBalloon* balloon = t.balloonBehaviour.Get();
            if (t.rescued || !balloon) continue;
            balloon->StartHideAnimation();
            victim = &balloon->GetGameObject();
        }
    if (victim)
        if (auto* animator = victim->GetComponentInParent<engine::Animator>()) victim = &animator->GetGameObject();
    // Without a waiting character there is nobody for the shark to take; the panel still follows.
    if (victim) {
        engine::GameObject& shark = world.Instantiate(sharkController->GetGameObject());
        shark.GetTransform().SetParent(&victim->GetTransform(), true);
        shark.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        engine::Transform& pulled = victim->GetTransform();
        const float y = pulled.LocalPosition().y;
        engine::Tweens(world)
            .NewSequence()
            .AppendInterval(kSharkPullDelaySeconds)
            .Append(engine::Tweens(world).MoveLocalY(pulled, y - kSharkPullDepth, kSharkPullSeconds))
            .SetLink(*this);
        const engine::Ref<engine::GameObject> victimRef = victim;
        After(kSharkVictimHideSeconds, [victimRef] {
            if (engine::GameObject* v = victimRef.Get()) v->SetActive(false);
        });
    }
    if (hapticWrapperBehaviour) hapticWrapperBehaviour->HapticContinues(eHapticType::MediumImpact, kSharkHapticSeconds);
    After(kSharkFailurePanelSeconds, [this] { OpenResultFailed(); });
}

}  // namespace ingame
