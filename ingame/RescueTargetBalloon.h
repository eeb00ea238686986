#pragma once
// One speech balloon of a rescue character: it shows the item the player must bring (a material on a renderer),
// decides whether a dragged grid item can rescue it, and plays its appearing, disappearing and "saved"
// animations. The controller drives its state: Stable (waiting), MergeWait (an item flies to it), Rescue (saved).
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "config/ItemConfig.h"
#include "config/ItemData.h"
#include "config/LayoutData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ReactiveProperty.h"
#include "engine/Renderers.h"
#include "engine/Tween.h"
#include "ingame/eGrabItemState.h"

namespace ingame {

class GrabItemBehaviour;

class RescueTargetBalloon : public engine::ComponentT<RescueTargetBalloon> {
public:
    // The animator trigger fired on the character when it is saved.
    static const int IsSaved;

    engine::Ref<engine::MeshRenderer> itemImage;      // shows the requested item through its material
    engine::Ref<engine::GameObject> clearCheckImage;  // the check shown once the target is saved
    bool isLeft = false;                              // the side of the character the balloon is on

    RescueTargetBalloon() = default;
    // A clone keeps the references, the side and the authored scale; its state starts afresh.
    RescueTargetBalloon(const RescueTargetBalloon& other);
    ~RescueTargetBalloon() override = default;

    // --- set-up, in the order the controller calls them
    // For a rescue target, grade and maxGrade are both the requested grade.
    RescueTargetBalloon& AttachLayoutDataWithClone(const LayoutData& data);
    // Keeps nothing.
    RescueTargetBalloon& AttachItemConfigSource(std::shared_ptr<const ItemConfig> itemConfig);
    RescueTargetBalloon& AttachItemData(std::shared_ptr<const ItemData> data);
    // Hides the check, then shows the grade's balloon material.
    RescueTargetBalloon& InstantiateItemByData();
    // The renderer gets a private copy of the grade's target material; nothing when there is none.
    RescueTargetBalloon& InstantiateImageFromGrade();
    void DestroyImageMaterial();
    void SyncSpriteFromLayoutData();
    void SetState(eGrabItemState grabItemState);
    eGrabItemState GetState() const { return _state.Value(); }

    // --- animations (tied to the balloon's object) and signals
    // From 0 to the authored scale in 0.2 s.
    RescueTargetBalloon& StartSpawnAnimation();
    // To 0 in 0.2 s, then the balloon's object is deactivated.
    RescueTargetBalloon& StartHideAnimation();
    // From 80 % of the authored scale with a punch of the authored scale, 0.4 s, vibrato 4, elasticity 1.
    RescueTargetBalloon& Popup();
    RescueTargetBalloon& ShowClearCheck();
    void ScaleToZero();
    // Fires IsSaved on the nearest animator of the balloon or its ancestors (the character), if any.
    void TrySendSavedSignal();

    // --- queries
    // The dragged item is in Drag, this balloon is Stable, and the item's type and grade are the requested ones.
    bool CanRescue(const GrabItemBehaviour* grabObject) const;
    bool IsLeft() const { return isLeft; }
    // The requested type and grade; nullptr before set-up.
    const LayoutData* GetLayoutData() const { return _layoutData ? &*_layoutData : nullptr; }
    glm::vec3 DefaultScale() const { return _defaultScale; }

    // Destroys the balloon's own material.
    virtual void Dispose();

    // type, grade (0-based), state, left.
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReplaceScaleTween(engine::Tween tween);

    engine::ReactiveProperty<eGrabItemState> _state{eGrabItemState::Stable};
    glm::vec3 _defaultScale{1.0f};
    bool _hasDefaultScale = false;
    std::shared_ptr<const ItemData> _itemData;
    std::optional<LayoutData> _layoutData;
    engine::Tween _scaleTween;
};

}  // namespace ingame
