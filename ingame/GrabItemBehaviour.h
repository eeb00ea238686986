#pragma once
// The item of one grid cell: its picture, check mark, state, collider switch and every animation of itself
// (appearing, disappearing, returning to its cell, moving onto a merge partner, flying to a rescue balloon).
// The item is a UI element of the grid canvas with a box collider; the controller drives its state and listens
// to its completion streams. A cell without an item keeps a grid item without layout data at scale zero; an
// emptied cell keeps its item, marked empty and inactive.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <utility>

#include "config/ItemConfig.h"
#include "config/ItemData.h"
#include "config/LayoutData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/ReactiveProperty.h"
#include "engine/Rx.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "ingame/eGrabItemState.h"
#include "rules/StagePlay.h"

namespace ingame {

class RescueTargetBalloon;

class GrabItemBehaviour : public engine::ComponentT<GrabItemBehaviour> {
public:
    // (moving item, merge partner) and (moving item, balloon).
    using MergePair = std::pair<GrabItemBehaviour*, GrabItemBehaviour*>;
    using RescuePair = std::pair<GrabItemBehaviour*, RescueTargetBalloon*>;

    engine::Ref<engine::Image> itemImage;        // shows the picture of the current grade
    engine::Ref<engine::Image> clearCheckImage;  // the check mark; its object is shown or hidden

    GrabItemBehaviour() = default;
    // A clone keeps the template's references and set-up values; state, streams and tweens start afresh.
    GrabItemBehaviour(const GrabItemBehaviour& other);
    ~GrabItemBehaviour() override = default;

    // --- set-up, in the order the stage builder calls them
    GrabItemBehaviour& AttachIndex(int x, int y);
    // Keeps data.Clone(), never `data` itself.
    GrabItemBehaviour& AttachLayoutDataWithClone(const LayoutData& data);
    GrabItemBehaviour& AttachItemConfigSource(std::shared_ptr<const ItemConfig> itemConfig);
    GrabItemBehaviour& AttachItemData(std::shared_ptr<const ItemData> data);
    // The cell's anchored position in the grid canvas (x and y are used).
    GrabItemBehaviour& AttachStayWorldPosition(glm::vec3 worldPosition);
    GrabItemBehaviour& AttachCantGrab(bool cantGrabMode);
    // The collider stays off in every state.
    GrabItemBehaviour& AttachColliderDisableMode(bool isDisableCollider);
    // The rules of the stage the item belongs to; its merge and failing questions are theirs.
    GrabItemBehaviour& AttachStagePlay(std::shared_ptr<const StagePlay> play);

    void SetState(eGrabItemState grabItemState);
    eGrabItemState GetState() const { return _grabItemState.Value(); }
    // The state as an observable value (told only on real changes, and the current value at once).
    std::shared_ptr<engine::IReadOnlyReactiveProperty<eGrabItemState>> StateAsObservable() const {
        return _grabItemState.AsReadOnly();
    }

    // Hides the check mark, shows the grade's picture and switches the collider on unless it must stay off.
    void InstantiateItemByData();
    // Shows a private copy of the grade's sprite; nothing when the grade has no configured picture.
    void InstantiateSpriteImageFromGrade();
    void DestroyImageSprite();
    void SyncSpriteFromLayoutData();

    // --- animations and moves; every tween is tied to the item's object
    // Grows from scale 0 to (1, 1, 0) in 0.2 s.
    GrabItemBehaviour& StartSpawnAnimation();
    // Shrinks to 0 in 0.2 s, then deactivates the item's object.
    GrabItemBehaviour& StartHideAnimation();
    // From 0.8 with a punch of the scale (1, 1, 1), 0.4 s, vibrato 4, elasticity 1.
    GrabItemBehaviour& Popup();
    void ScaleToZero();
    void FixZPosition();
    // Jumps to the cell and restores the drawing order.
    GrabItemBehaviour& WarpToStablePos();
    // Returns to the cell in 0.2 s in MergeBack (true) or ThrowBack (false), then becomes Stable.
    void BackToStayPosition(bool isMergeBack);
    // Slides onto the partner in 0.1 s, then publishes (this, partner) on OnFinishedMerge.
    void MoveToMergePosition(GrabItemBehaviour& moveGoalItemComponent);
    // Flies to the balloon's world position in 0.2 s, then publishes (this, balloon) on OnFinishedRescue.
    void MoveToRescuePosition(RescueTargetBalloon& moveGoalItemComponent);
    // One grade up (with the spawn growth and the new picture) unless already at the top.
    void TryUpgrade();

    // --- queries
    // Not marked as not grabbable, and Stable.
    bool CanGrab() const;
    // Whether `grabObject` (the dragged item) may merge into this item: both rest as a drop needs (dragged,
    // stable) and the rules allow the merge in the stage as it stands (check marks included). Without a stage,
    // no target waits.
    bool CanMerge(const GrabItemBehaviour* grabObject) const;
    bool CanRescue(const GrabItemBehaviour* grabObject) const;
    bool CanCheckMark(eMergeItemType targetItem, int grade) const;
    void SetActiveCheckMark(bool checkMarkEnable);
    GrabItemBehaviour& ShowCheckMark();
    GrabItemBehaviour& HideCheckMark();
    bool IsCheckMarkShown() const;
    // The rules' failing item: a failing type at or above its failing grade.
    bool IsFailedSoonItem() const;
    // No layout data, or its cell has been emptied.
    bool IsEmptyGrid() const;
    void ToEmpty();
    bool IsNotStateDrag() const;
    bool IsNotGrade(int layoutDataGrade) const;
    bool IsNotTargetItem(eMergeItemType layoutDataTargetItem) const;
    glm::vec2 GetStayPosition() const { return glm::vec2(_stayWorldPosition); }
    glm::ivec2 GetIndex() const { return _index; }
    // The item's own layout data; nullptr for a cell that never had an item.
    const LayoutData* GetLayoutData() const { return _layoutData ? &*_layoutData : nullptr; }
    bool IsCantGrab() const { return _cantGrab; }
    // The item as the rules see it; empty for an emptied cell or one that never had an item.
    PuzzleItem AsPuzzleItem() const;

    // Where the item is drawn, as a world point on the grid canvas's plane; setting it moves the item there.
    glm::vec3 GetWorldPosition() const;
    void SetWorldPosition(const glm::vec3& world);

    // --- streams
    engine::Observable<MergePair> OnFinishedMerge();
    engine::Observable<RescuePair> OnFinishedRescue();
    // Nothing publishes on it: a return move ends by the state becoming Stable.
    engine::Observable<GrabItemBehaviour*> OnFinishedMoveBack();

    // Stops the three moves without completing them and disposes the merge and rescue streams.
    virtual void Dispose();

    // cell (null for an empty cell), type, grade (0-based), maxGrade, state, empty, check, canGrab.
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::RectTransform* Rect() const;
    void SetColliderEnabled(bool enabled);
    void ReplaceScaleTween(engine::Tween tween);

    engine::ReactiveProperty<eGrabItemState> _grabItemState{eGrabItemState::Stable};
    std::shared_ptr<engine::Subject<MergePair>> _onFinishedMergeSubject;
    std::shared_ptr<engine::Subject<GrabItemBehaviour*>> _onFinishedMoveBackSubject;
    std::shared_ptr<engine::Subject<RescuePair>> _onFinishedRescueSubject;
    engine::Tween _backToMoveTween;
    bool _cantGrab = false;
    engine::Ref<engine::BoxCollider> _collider;
    bool _colliderAlwaysDisabled = false;
    glm::ivec2 _index{0, 0};
    std::shared_ptr<const ItemConfig> _itemConfig;
    std::shared_ptr<const ItemData> _itemData;
    std::optional<LayoutData> _layoutData;
    std::shared_ptr<const StagePlay> _play;
    engine::Tween _mergeMoveTween;
    engine::Tween _rescueMoveTween;
    int _siblingIndex = 0;
    glm::vec3 _stayWorldPosition{0.0f};
    engine::Tween _scaleTween;
};

}  // namespace ingame
