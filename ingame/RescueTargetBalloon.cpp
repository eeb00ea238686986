/*
 * Shows a wanted item on a balloon, tests a dragged item against it and scales the balloon in and
 * out. The layout data and the item data must both be attached before the image is made, because
 * the grade in the first picks the material from the second. Awake records the authored scale that
 * the spawn and popup animations rely on, and one tween slot is shared by the scale animations.
 * The state is set from outside and is read by CanRescue.
 */
#include "ingame/RescueTargetBalloon.h"

#include <nlohmann/json.hpp>

#include "config/MergeItemType.h"
#include "engine/Animator.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "ingame/GrabItemBehaviour.h"

namespace ingame {

namespace {
constexpr float kSpawnSeconds = 0.2f;
constexpr float kHideSeconds = 0.2f;
constexpr float kPopupSeconds = 0.4f;
}  // namespace

// Hashed once at start-up, so firing the trigger later needs no string.
const int RescueTargetBalloon::IsSaved = engine::Animator::StringToHash("isSaved");

// The state, layout data, item data and running tween are not copied: a clone must be set up again
// before it can show an item or accept one. The flag travels with the scale so that Awake does not
// measure the clone, which may stand at zero.
RescueTargetBalloon::RescueTargetBalloon(const RescueTargetBalloon& other)
    : engine::ComponentT<RescueTargetBalloon>(other),
      itemImage(other.itemImage),
      clearCheckImage(other.clearCheckImage),
      isLeft(other.isLeft),
      _defaultScale(other._defaultScale),
      _hasDefaultScale(other._hasDefaultScale) {}

RescueTargetBalloon& RescueTargetBalloon::AttachLayoutDataWithClone(const LayoutData& data) {
    _layoutData = data.Clone();
    return *this;
}

RescueTargetBalloon& RescueTargetBalloon::AttachItemConfigSource(std::shared_ptr<const ItemConfig>) { return *this; }

RescueTargetBalloon& RescueTargetBalloon::AttachItemData(std::shared_ptr<const ItemData> data) {
    _itemData = std::move(data);
    return *this;
}

RescueTargetBalloon& RescueTargetBalloon::InstantiateItemByData() {
    if (clearCheckImage) clearCheckImage->SetActive(false);
    return InstantiateImageFromGrade();
}

RescueTargetBalloon& RescueTargetBalloon::InstantiateImageFromGrade() {
    if (!_itemData || !_layoutData) return *this;
    const auto& grades = _itemData->gradeData;
    // The grade is a 0-based index: with three grades, 0 to 2 pass, and 3 leaves the image as it
    // is.
    if (_layoutData->grade >= grades.size()) return *this;
    const auto& material = grades[_layoutData->grade].targetMaterial;
    // Because this is a copy, DestroyImageMaterial can drop it while the item data keeps its own
    // for other balloons.
    if (material && itemImage) itemImage->material = material->Copy();
    return *this;
}

void RescueTargetBalloon::DestroyImageMaterial() {
    if (itemImage && itemImage->material) itemImage->material.reset();
}

// The old material goes first, so if the new data yields none, the renderer is left empty and does
// not go on showing the previous item.
void RescueTargetBalloon::SyncSpriteFromLayoutData() {
    DestroyImageMaterial();
    InstantiateImageFromGrade();
}

void RescueTargetBalloon::SetState(eGrabItemState grabItemState) { _state.SetValue(grabItemState); }

RescueTargetBalloon& RescueTargetBalloon::StartSpawnAnimation() {
    ScaleToZero();
    ReplaceScaleTween(engine::Tweens(GetWorld()).Scale(GetTransform(), _defaultScale, kSpawnSeconds).SetLink(*this));
    return *this;
}

// Deactivation waits for the end of the shrink. The callback uses `this`, so the tween is linked
// to the balloon and must not outlive it. StartSpawnAnimation does not activate the object again;
// whoever reuses a hidden balloon has to do that.
RescueTargetBalloon& RescueTargetBalloon::StartHideAnimation() {
    ReplaceScaleTween(engine::Tweens(GetWorld())
                          .Scale(GetTransform(), glm::vec3(0.0f), kHideSeconds)
                          .SetLink(*this)
                          .OnComplete([this] { GetGameObject().SetActive(false); }));
    return *this;
}

RescueTargetBalloon& RescueTargetBalloon::Popup() {
    // With an authored scale of 1.5, the balloon jumps to 1.2 and is then punched with a strength
    // of 1.5.
    GetTransform().SetLocalScale(_defaultScale * 0.8f);
    ReplaceScaleTween(
        engine::Tweens(GetWorld()).PunchScale(GetTransform(), _defaultScale, kPopupSeconds, 4, 1.0f).SetLink(*this));
    return *this;
}

RescueTargetBalloon& RescueTargetBalloon::ShowClearCheck() {
    if (clearCheckImage) clearCheckImage->SetActive(true);
    return *this;
}

void RescueTargetBalloon::ReplaceScaleTween(engine::Tween tween) {
    // One scale animation at a time: a later one takes over from where the earlier one stands.
    if (_scaleTween.IsPlaying()) _scaleTween.Kill(false);
    // The handle is kept so that the next animation can stop this one; otherwise two tweens would
    // write the same scale.
    _scaleTween = std::move(tween);
}

void RescueTargetBalloon::ScaleToZero() { GetTransform().SetLocalScale(glm::vec3(0.0f)); }

void RescueTargetBalloon::TrySendSavedSignal() {
    if (auto* animator = GetComponentInParent<engine::Animator>()) animator->SetTrigger(IsSaved);
}

// Requiring Stable means that a balloon set to MergeWait for one item in flight refuses a second.
// The layout check comes before the comparison that dereferences it. A balloon asking for grade 2
// accepts only grade 2 of its type, not a higher one.
bool RescueTargetBalloon::CanRescue(const GrabItemBehaviour* grabObject) const {
    if (!grabObject || grabObject->IsNotStateDrag()) return false;
    if (GetState() != eGrabItemState::Stable || !_layoutData) return false;
    return StagePuzzle::Wants({_layoutData->targetItem, _layoutData->grade}, grabObject->AsPuzzleItem());
}

// May be called before OnDestroy calls it again: the second call finds no material and does
// nothing.
void RescueTargetBalloon::Dispose() { DestroyImageMaterial(); }

void RescueTargetBalloon::Describe(nlohmann::json& fields) const {
    const LayoutData* layout = GetLayoutData();
    // Before set-up the type reads as Undefined and the grade as 0, so a grade of 0 means
    // something only beside a real type.
    fields["type"] = config::MergeItemTypeName(layout ? layout->targetItem : eMergeItemType::Undefined);
    fields["grade"] = layout ? layout->grade : 0;
    fields["state"] = GrabItemStateName(GetState());
    fields["left"] = isLeft;
}

void RescueTargetBalloon::Awake() {
    // A clone of a balloon that already hid itself keeps the authored scale it was copied with.
    if (!_hasDefaultScale) {
        _defaultScale = GetTransform().LocalScale();
        _hasDefaultScale = true;
    }
    // Must follow the recording above: the other way round, zero would be kept as the authored
    // scale and the spawn animation would grow from 0 to 0.
    ScaleToZero();
    if (clearCheckImage) clearCheckImage->SetActive(false);
}

void RescueTargetBalloon::OnDestroy() { Dispose(); }

}  // namespace ingame
