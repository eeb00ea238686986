/*
 * Takes one grid item from its stored set-up data to a picture, a collider setting and a state,
 * and then through its moves. Start ties the collider to the state, so SetState alone switches it
 * off for a drag and on again at rest. The merge and rescue moves publish a pair when they
 * complete and change no grade or cell themselves. Questions about merging, rescuing and failing
 * check the states here where needed, then go to StagePuzzle as PuzzleItem values.
 */
#include "ingame/GrabItemBehaviour.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "config/MergeItemType.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ingame/RescueTargetBalloon.h"

namespace ingame {

namespace {

constexpr float kSpawnSeconds = 0.2f;
constexpr float kHideSeconds = 0.2f;
constexpr float kPopupSeconds = 0.4f;
constexpr float kBackSeconds = 0.2f;
constexpr float kMergeMoveSeconds = 0.1f;
constexpr float kRescueMoveSeconds = 0.2f;

// Creates the subject on first use, whether a listener or a publisher comes first. The stored
// pointer is filled in place, so both sides end up with the same subject.
template <class T>
std::shared_ptr<engine::Subject<T>>& Lazy(std::shared_ptr<engine::Subject<T>>& subject) {
    if (!subject) subject = std::make_shared<engine::Subject<T>>();
    return subject;
}

// Kill(false) stops the tween without completing it, so its OnComplete step does not run: a
// stopped move publishes no pair and sets no state.
void KillIfPlaying(engine::Tween& tween) {
    if (tween.IsPlaying()) tween.Kill(false);
}

}  // namespace

// Fields left out here take their defaults: state Stable, no subjects, no tweens, no cached
// collider. The config, item data and stage are shared with the template, while the layout data is
// copied by value. A new set-up field must be added to this list, or clones will lose it.
GrabItemBehaviour::GrabItemBehaviour(const GrabItemBehaviour& other)
    : engine::ComponentT<GrabItemBehaviour>(other),
      itemImage(other.itemImage),
      clearCheckImage(other.clearCheckImage),
      _cantGrab(other._cantGrab),
      _colliderAlwaysDisabled(other._colliderAlwaysDisabled),
      _index(other._index),
      _itemConfig(other._itemConfig),
      _itemData(other._itemData),
      _layoutData(other._layoutData),
      _play(other._play),
      _stayWorldPosition(other._stayWorldPosition) {}

GrabItemBehaviour& GrabItemBehaviour::AttachIndex(int x, int y) {
    _index = {x, y};
    return *this;
}

// TryUpgrade and ToEmpty write to this data, so the item works on its own clone and the caller's
// layout stays as it was.
GrabItemBehaviour& GrabItemBehaviour::AttachLayoutDataWithClone(const LayoutData& data) {
    _layoutData = data.Clone();
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::AttachItemConfigSource(std::shared_ptr<const ItemConfig> itemConfig) {
    _itemConfig = std::move(itemConfig);
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::AttachItemData(std::shared_ptr<const ItemData> data) {
    _itemData = std::move(data);
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::AttachStayWorldPosition(glm::vec3 worldPosition) {
    _stayWorldPosition = worldPosition;
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::AttachCantGrab(bool cantGrabMode) {
    _cantGrab = cantGrabMode;
    return *this;
}

// Only stores the flag. It takes effect when InstantiateItemByData runs or the state next becomes
// Stable.
GrabItemBehaviour& GrabItemBehaviour::AttachColliderDisableMode(bool isDisableCollider) {
    _colliderAlwaysDisabled = isDisableCollider;
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::AttachStagePlay(std::shared_ptr<const StagePlay> play) {
    _play = std::move(play);
    return *this;
}

void GrabItemBehaviour::SetState(eGrabItemState grabItemState) { _grabItemState.SetValue(grabItemState); }

void GrabItemBehaviour::InstantiateItemByData() {
    HideCheckMark();
    InstantiateSpriteImageFromGrade();
    // Looks the collider up directly because _collider is filled only in Start, and set-up may run
    // before that.
    if (auto* collider = GetComponent<engine::BoxCollider>()) collider->SetEnabled(!_colliderAlwaysDisabled);
}

void GrabItemBehaviour::InstantiateSpriteImageFromGrade() {
    if (!_itemData || !_layoutData) return;
    const auto& grades = _itemData->gradeData;
    // Grades count from 0: with five configured grades, 4 is the last valid index and 5 returns
    // here, leaving the image as it is.
    if (_layoutData->grade >= grades.size()) return;
    const auto& sprite = grades[_layoutData->grade].sprite;
    if (sprite && itemImage) itemImage->sprite = std::make_shared<engine::Sprite>(*sprite);
}

void GrabItemBehaviour::DestroyImageSprite() {
    if (itemImage && itemImage->sprite) itemImage->sprite.reset();
}

// The old sprite is cleared first because the next call returns without touching the image when
// the grade has no picture; the item would otherwise go on showing its previous grade.
void GrabItemBehaviour::SyncSpriteFromLayoutData() {
    DestroyImageSprite();
    InstantiateSpriteImageFromGrade();
}

GrabItemBehaviour& GrabItemBehaviour::StartSpawnAnimation() {
    // The tween is given only its end scale, so the starting point has to be set beforehand.
    ScaleToZero();
    ReplaceScaleTween(
        engine::Tweens(GetWorld()).Scale(GetTransform(), glm::vec3(1.0f, 1.0f, 0.0f), kSpawnSeconds).SetLink(*this));
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::StartHideAnimation() {
    // Deactivation hangs on completion: if another scale animation replaces this one within the
    // 0.2 s, the object stays active.
    ReplaceScaleTween(engine::Tweens(GetWorld())
                          .Scale(GetTransform(), glm::vec3(0.0f), kHideSeconds)
                          .SetLink(*this)
                          .OnComplete([this] { GetGameObject().SetActive(false); }));
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::Popup() {
    GetTransform().SetLocalScale(glm::vec3(0.8f));
    ReplaceScaleTween(
        engine::Tweens(GetWorld()).PunchScale(GetTransform(), glm::vec3(1.0f), kPopupSeconds, 4, 1.0f).SetLink(*this));
    return *this;
}

void GrabItemBehaviour::ReplaceScaleTween(engine::Tween tween) {
    // One scale animation at a time: a later one takes over from where the earlier one stands.
    KillIfPlaying(_scaleTween);
    _scaleTween = std::move(tween);
}

void GrabItemBehaviour::ScaleToZero() { GetTransform().SetLocalScale(glm::vec3(0.0f)); }

void GrabItemBehaviour::FixZPosition() {
    const glm::vec3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({p.x, p.y, 0.0f});
}

// Places the item at once, without changing its state or stopping a move that is still running.
GrabItemBehaviour& GrabItemBehaviour::WarpToStablePos() {
    if (auto* rect = Rect()) rect->SetAnchoredPosition(GetStayPosition());
    FixZPosition();
    GetTransform().SetSiblingIndex(_siblingIndex);
    return *this;
}

void GrabItemBehaviour::BackToStayPosition(bool isMergeBack) {
    FixZPosition();
    // Set before the move starts, so that CanGrab, CanMerge and CanRescue, which require Stable,
    // refuse the item while it is on its way.
    SetState(isMergeBack ? eGrabItemState::MergeBack : eGrabItemState::ThrowBack);
    // Stops an earlier return, which would otherwise compete for the position and set Stable while
    // the new one is still moving.
    KillIfPlaying(_backToMoveTween);
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    auto& tweens = engine::Tweens(GetWorld());
    engine::Sequence back = tweens.NewSequence();
    back.Append(tweens.MoveAnchored(*rect, GetStayPosition(), kBackSeconds).OnUpdate([this] { FixZPosition(); }));
    back.SetLink(*this).OnComplete([this] {
        // Becoming Stable also switches the collider back on through the subscription made in
        // Start.
        SetState(eGrabItemState::Stable);
        GetTransform().SetSiblingIndex(_siblingIndex);
    });
    _backToMoveTween = back;
}

// The goal position is read once, so a partner that moves during the slide is not followed. The
// state is left to the caller.
void GrabItemBehaviour::MoveToMergePosition(GrabItemBehaviour& moveGoalItemComponent) {
    engine::RectTransform* rect = Rect();
    engine::RectTransform* goal = moveGoalItemComponent.Rect();
    if (!rect || !goal) return;
    engine::Ref<GrabItemBehaviour> partner(moveGoalItemComponent);
    _mergeMoveTween = engine::Tweens(GetWorld())
                          .MoveAnchored(*rect, goal->AnchoredPosition(), kMergeMoveSeconds)
                          .SetLink(*this)
                          .OnComplete([this, partner] {
                              GetTransform().SetSiblingIndex(_siblingIndex);
                              // A partner destroyed meanwhile (the grid rebuilt) gets no merge.
                              if (GrabItemBehaviour* goalItem = partner.Get()) {
                                  auto subject = Lazy(_onFinishedMergeSubject);
                                  // Dispose leaves the closed subject in place, so a late
                                  // completion finds it disposed and publishes nothing.
                                  if (!subject->IsDisposed()) subject->OnNext({this, goalItem});
                              }
                          });
}

// Moves in world points, unlike the merge slide, which uses anchored positions. The balloon's
// position is read once at the start, and a balloon destroyed during the flight gets no rescue.
void GrabItemBehaviour::MoveToRescuePosition(RescueTargetBalloon& moveGoalItemComponent) {
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    engine::Ref<RescueTargetBalloon> balloon(moveGoalItemComponent);
    const glm::vec3 to = moveGoalItemComponent.GetTransform().Position();
    _rescueMoveTween =
        engine::Tweens(GetWorld())
            .To(std::function<glm::vec3()>([this] { return GetWorldPosition(); }),
                std::function<void(glm::vec3)>([this](glm::vec3 p) { SetWorldPosition(p); }), to, kRescueMoveSeconds)
            .SetLink(*this)
            .OnComplete([this, balloon] {
                if (RescueTargetBalloon* target = balloon.Get()) {
                    auto subject = Lazy(_onFinishedRescueSubject);
                    if (!subject->IsDisposed()) subject->OnNext({this, target});
                }
            });
}

// With maxGrade 3, an item of grade 2 becomes 3, and a further call changes nothing.
void GrabItemBehaviour::TryUpgrade() {
    if (!_layoutData) return;
    if (_layoutData->grade >= _layoutData->maxGrade) return;
    // Never past the last configured grade: the item would lose its picture.
    if (_itemConfig && _itemConfig->IsMaxGrade(*_layoutData)) return;
    _layoutData->grade = static_cast<uint8_t>(_layoutData->grade + 1);
    // Fetched after the grade is raised and before the sprite is synced, since the new picture is
    // read from this data at the new grade.
    if (_itemConfig) _itemData = _itemConfig->GetDataFromLayoutDataType(&*_layoutData);
    StartSpawnAnimation();
    SyncSpriteFromLayoutData();
}

bool GrabItemBehaviour::CanGrab() const { return !_cantGrab && GetState() == eGrabItemState::Stable; }

// Asked of the resting target, with the dragged item as the argument. Null and the item itself are
// refused before any state is read.
bool GrabItemBehaviour::CanMerge(const GrabItemBehaviour* grabObject) const {
    if (!grabObject || grabObject == this) return false;
    if (grabObject->GetState() != eGrabItemState::Drag || GetState() != eGrabItemState::Stable) return false;
    if (_play) return _play->puzzle.CanMerge(_play->position, grabObject->AsPuzzleItem(), AsPuzzleItem());
    if (!_itemConfig) return false;
    PuzzlePosition noStage;
    // Without a stage there are no check marks to respect, so the rules are asked with an
    // otherwise default position.
    noStage.marksShown = false;
    return StagePuzzle(*_itemConfig).CanMerge(noStage, grabObject->AsPuzzleItem(), AsPuzzleItem());
}

// The empty test comes first: it covers missing layout data, and an emptied cell still holds its
// old layout object.
PuzzleItem GrabItemBehaviour::AsPuzzleItem() const {
    if (IsEmptyGrid()) return {};
    return {_layoutData->targetItem, _layoutData->grade};
}

bool GrabItemBehaviour::CanRescue(const GrabItemBehaviour* grabObject) const {
    if (!grabObject || grabObject == this) return false;
    if (grabObject->GetState() != eGrabItemState::Drag || GetState() != eGrabItemState::Stable) return false;
    if (IsEmptyGrid()) return false;
    // Wants takes the wanted item first and the offered one second, so this item is the wish and
    // the dragged one the offer; CanMerge passes the dragged item first.
    return StagePuzzle::Wants({_layoutData->targetItem, _layoutData->grade}, grabObject->AsPuzzleItem());
}

bool GrabItemBehaviour::CanCheckMark(eMergeItemType targetItem, int grade) const {
    return StagePuzzle::Wants({targetItem, grade}, AsPuzzleItem());
}

// A cell that never had an item ignores both showing and hiding.
void GrabItemBehaviour::SetActiveCheckMark(bool checkMarkEnable) {
    if (!_layoutData) return;
    if (checkMarkEnable)
        ShowCheckMark();
    else
        HideCheckMark();
}

GrabItemBehaviour& GrabItemBehaviour::ShowCheckMark() {
    if (clearCheckImage) clearCheckImage->GetGameObject().SetActive(true);
    return *this;
}

GrabItemBehaviour& GrabItemBehaviour::HideCheckMark() {
    if (clearCheckImage) clearCheckImage->GetGameObject().SetActive(false);
    return *this;
}

bool GrabItemBehaviour::IsCheckMarkShown() const {
    return clearCheckImage && clearCheckImage->GetGameObject().ActiveSelf();
}

// Uses the stage's rules when there is a stage, otherwise rules built from the item config; with
// neither, the answer is false.
bool GrabItemBehaviour::IsFailedSoonItem() const {
    if (_play) return _play->puzzle.IsFailing(AsPuzzleItem());
    return _itemConfig && StagePuzzle(*_itemConfig).IsFailing(AsPuzzleItem());
}

bool GrabItemBehaviour::IsEmptyGrid() const { return !_layoutData || _layoutData->IsEmpty(); }

// Only marks the data as empty; the picture, state and object are left for the caller to deal
// with.
void GrabItemBehaviour::ToEmpty() {
    if (_layoutData) _layoutData->SetEmptyFlag();
}

bool GrabItemBehaviour::IsNotStateDrag() const { return GetState() != eGrabItemState::Drag; }

// Missing layout data counts as a different grade, so the answer is then true. IsNotTargetItem
// treats it the same way.
bool GrabItemBehaviour::IsNotGrade(int layoutDataGrade) const {
    return !_layoutData || _layoutData->grade != layoutDataGrade;
}

bool GrabItemBehaviour::IsNotTargetItem(eMergeItemType layoutDataTargetItem) const {
    return !_layoutData || _layoutData->targetItem != layoutDataTargetItem;
}

glm::vec3 GrabItemBehaviour::GetWorldPosition() const {
    if (auto* rect = Rect()) return engine::UIQueries::WorldPosition(*rect);
    return GetTransform().Position();
}

void GrabItemBehaviour::SetWorldPosition(const glm::vec3& world) {
    if (auto* rect = Rect())
        engine::UIQueries::SetWorldPosition(*rect, world);
    else
        GetTransform().SetPosition(world);
}

engine::Observable<GrabItemBehaviour::MergePair> GrabItemBehaviour::OnFinishedMerge() {
    return Lazy(_onFinishedMergeSubject);
}

engine::Observable<GrabItemBehaviour::RescuePair> GrabItemBehaviour::OnFinishedRescue() {
    return Lazy(_onFinishedRescueSubject);
}

engine::Observable<GrabItemBehaviour*> GrabItemBehaviour::OnFinishedMoveBack() {
    return Lazy(_onFinishedMoveBackSubject);
}

void GrabItemBehaviour::Dispose() {
    KillIfPlaying(_backToMoveTween);
    KillIfPlaying(_mergeMoveTween);
    KillIfPlaying(_rescueMoveTween);
    // Lazy creates the subject even if nobody has used it, so that a later subscriber meets a
    // closed stream and not a fresh one that would stay open.
    Lazy(_onFinishedMergeSubject)->Dispose();
    Lazy(_onFinishedRescueSubject)->Dispose();
}

void GrabItemBehaviour::Describe(nlohmann::json& fields) const {
    const LayoutData* layout = GetLayoutData();
    // An empty cell's object may stand for another cell than the one it was made for (cells swap places with
    // moved items), so only items tell their cell; the tiles tell every cell.
    if (IsEmptyGrid())
        fields["cell"] = nullptr;
    else
        fields["cell"] = {_index.x, _index.y};
    // An emptied cell still has layout data, so type and grade come from it even when the empty
    // field is true; without layout data they are Undefined and 0.
    fields["type"] = config::MergeItemTypeName(layout ? layout->targetItem : eMergeItemType::Undefined);
    fields["grade"] = layout ? layout->grade : 0;
    fields["maxGrade"] = layout ? layout->maxGrade : 0;
    fields["state"] = GrabItemStateName(GetState());
    fields["empty"] = IsEmptyGrid();
    fields["check"] = IsCheckMarkShown();
    fields["canGrab"] = CanGrab();
}

void GrabItemBehaviour::Awake() { HideCheckMark(); }

void GrabItemBehaviour::Start() {
    // The drawing order recorded here is what finished moves and WarpToStablePos restore.
    _siblingIndex = GetTransform().GetSiblingIndex();
    // Must be set before the subscriptions below, because they receive the current state at once
    // and use the collider.
    _collider = GetComponent<engine::BoxCollider>();
    Own(_grabItemState.Subscribe([this](eGrabItemState state) {
        if (state == eGrabItemState::Drag) SetColliderEnabled(false);
    }));
    // MergeBack and ThrowBack match neither subscription, so a dragged item's collider stays off
    // until its return has ended.
    Own(_grabItemState.Subscribe([this](eGrabItemState state) {
        if (state == eGrabItemState::Stable && !_colliderAlwaysDisabled) SetColliderEnabled(true);
    }));
}

void GrabItemBehaviour::OnDestroy() {
    Dispose();
    // Dispose leaves this stream open; it is closed only here, when the item is destroyed.
    Lazy(_onFinishedMoveBackSubject)->Dispose();
}

engine::RectTransform* GrabItemBehaviour::Rect() const { return GetGameObject().GetRectTransform(); }

void GrabItemBehaviour::SetColliderEnabled(bool enabled) {
    if (_collider) _collider->SetEnabled(enabled);
}

}  // namespace ingame
