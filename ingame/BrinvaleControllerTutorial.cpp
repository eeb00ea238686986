// The tutorial finger of the lesson's first two stages: a looping move from the grid's centre to where the
// lesson's next drag goes, resting while the pause menu covers the grid.
#include "engine/Tween.h"
#include "engine/World.h"
#include "ingame/BrinvaleController.h"

namespace ingame {

namespace {

constexpr float kFingerMoveSeconds = 1.0f;
constexpr float kFingerRestSeconds = 0.8f;

}  // namespace

void BrinvaleController::UpdateTutorialFinger(int step, bool context) {
    if (_userLv != 0 || _userStage >= 2) {
        _tutorialStep = -1;
        HideTutorialFinger();
        return;
    }
    const auto anchor = [](const engine::Ref<engine::RectTransform>& rect) {
        return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
    };
    if (_userStage == 0) {
        if (step == 0) {
            _tutorialStep = 1;
            SetRouteOfTutorialFingerMove(anchor(tutorialCenterAnchor), anchor(tutorialDropAnchor));
        } else {
            HideTutorialFinger();
        }
        return;
    }
    if (step == 0) {
        _tutorialStep = 1;
        SetRouteOfTutorialFingerMove(anchor(tutorialCenterAnchor), anchor(tutorialMergeAnchor));
    } else {
        _tutorialStep = 2;
        SetRouteOfTutorialFingerMove(context ? anchor(tutorialCenterAnchor) : anchor(tutorialMergeAnchor),
                                     anchor(tutorialDropAnchor));
    }
}

void BrinvaleController::SetRouteOfTutorialFingerMove(glm::vec2 fromPos, glm::vec2 toPos) {
    if (!tutorialFinger) return;
    _tutorialRouteFrom = fromPos;
    _tutorialRouteTo = toPos;
    if (IsPause) {
        // Shown once play resumes.
        HideTutorialFinger();
        _tutorialFingerHeld = true;
        return;
    }
    engine::RectTransform& finger = *tutorialFinger;
    finger.GetGameObject().SetActive(true);
    if (_tutorialFingerTween.IsPlaying()) _tutorialFingerTween.Kill(false);
    engine::TweenManager& tweens = engine::Tweens(GetWorld());
    const engine::Ref<engine::RectTransform> fingerRef = finger;
    engine::Sequence sequence = tweens.NewSequence();
    sequence
        .AppendCallback([fingerRef, fromPos] {
            if (engine::RectTransform* f = fingerRef.Get()) f->SetAnchoredPosition(fromPos);
        })
        .Append(tweens.MoveAnchored(finger, toPos, kFingerMoveSeconds))
        .AppendInterval(kFingerRestSeconds);
    sequence.SetLoops(-1);
    sequence.SetLink(*this);
    _tutorialFingerTween = sequence;
}

void BrinvaleController::HideTutorialFinger() {
    _tutorialFingerHeld = false;
    if (_tutorialFingerTween.IsPlaying()) _tutorialFingerTween.Kill(false);
    if (tutorialFinger) tutorialFinger->GetGameObject().SetActive(false);
}

void BrinvaleController::HoldTutorialFinger() {
    // The pause menu covers the grid the finger points at: it rests, and shows its route again on resuming.
    if (!_tutorialFingerTween.IsPlaying()) return;
    HideTutorialFinger();
    _tutorialFingerHeld = true;
}

}  // namespace ingame
