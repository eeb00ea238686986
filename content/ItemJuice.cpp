/*
 * Animates one grid item from what GrabItemBehaviour reports, without changing the item's own
 * state. LateUpdate polls the state and the grade, starts Pop when a merge has landed, moves the
 * lift towards its target and advances the pop's age; ShowPop then turns those two numbers into
 * scales, shadow and sparks. A pop age below zero means that no pop is running.
 */
#include "content/ItemJuice.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "config/MergeItemType.h"
#include "engine/World.h"

namespace content {

namespace {

// Two colours of each kind of item's pictures, for its sparks.
std::pair<glm::vec4, glm::vec4> SparkColours(eMergeItemType type) {
    switch (type) {
        case eMergeItemType::Ship:
            return {{0.95f, 0.35f, 0.25f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        case eMergeItemType::DiverSuit:
            return {{0.15f, 0.55f, 0.95f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}};
        case eMergeItemType::FireTrack:
            return {{0.3f, 0.65f, 1.0f, 1.0f}, {0.95f, 0.2f, 0.2f, 1.0f}};
        case eMergeItemType::Helicopter:
            return {{0.95f, 0.75f, 0.2f, 1.0f}, {0.35f, 0.6f, 0.95f, 1.0f}};
        case eMergeItemType::DesertOasis:
            return {{0.3f, 0.75f, 1.0f, 1.0f}, {0.35f, 0.8f, 0.35f, 1.0f}};
        case eMergeItemType::DesertVehicle:
            return {{0.95f, 0.6f, 0.2f, 1.0f}, {0.6f, 0.4f, 0.25f, 1.0f}};
        case eMergeItemType::PolarCoat:
        case eMergeItemType::PolarObstacle:
            return {{0.55f, 0.85f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        case eMergeItemType::PolarFire:
        case eMergeItemType::Dynamite:
            return {{1.0f, 0.55f, 0.1f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}};
        case eMergeItemType::BindScissors:
        case eMergeItemType::BindSaw:
        case eMergeItemType::BindStone:
            return {{0.75f, 0.78f, 0.82f, 1.0f}, {0.95f, 0.35f, 0.3f, 1.0f}};
        default:
            return {{1.0f, 0.85f, 0.25f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    }
}

}  // namespace

void ItemJuice::Awake() {
    if (dangerMark) dangerMark->SetActive(false);
    for (const auto& spark : sparks)
        if (spark) spark->GetGameObject().SetActive(false);
}

void ItemJuice::Pop() {
    _popAge = 0.0f;
    // Without an item or a layout the sparks fall back to the default pair of colours.
    const LayoutData* layout = item ? item->GetLayoutData() : nullptr;
    const auto [first, second] = SparkColours(layout ? layout->targetItem : eMergeItemType::Undefined);
    for (size_t i = 0; i < sparks.size(); ++i)
        if (engine::Image* spark = sparks[i].Get()) {
            spark->color = i % 2 == 0 ? first : second;
            spark->GetGameObject().SetActive(true);
        }
    ShowPop();
}

float ItemJuice::LiftTarget() const { return item && item->GetState() == ingame::eGrabItemState::Drag ? 1.0f : 0.0f; }

void ItemJuice::LateUpdate() {
    // A merge lands here when this item stops waiting for its partner a grade higher.
    const ingame::eGrabItemState state = item ? item->GetState() : ingame::eGrabItemState::Stable;
    const LayoutData* layout = item ? item->GetLayoutData() : nullptr;
    // An emptied cell counts as grade -1, so leaving the merge wait without an item never passes
    // for a merge.
    const int grade = layout && !layout->IsEmpty() ? layout->grade : -1;
    if (_lastState == ingame::eGrabItemState::MergeWait && state != _lastState && grade > _lastGrade) Pop();
    _lastState = state;
    _lastGrade = grade;
    // Unscaled time keeps the lift and the pop moving while the game's own time is slowed or
    // stopped.
    const float dt = static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime());
    const float target = LiftTarget();
    // Steps by dt / 0.08 and stops exactly on the target: 0.016 s moves the lift by 0.2, so a full
    // lift takes five such frames. The exact comparison in IdleFor relies on this clamp.
    _lift = target > _lift ? std::min(target, _lift + dt / kLiftSeconds) : std::max(target, _lift - dt / kLiftSeconds);
    if (_popAge >= 0.0f) {
        _popAge += dt;
        if (_popAge >= kPopSeconds) {
            // The sparks are hidden before ShowPop runs below, which skips hidden ones.
            _popAge = -1.0f;
            for (const auto& spark : sparks)
                if (spark) spark->GetGameObject().SetActive(false);
        }
    }
    ShowPop();
    if (dangerMark) {
        const bool dangerous = item && !item->IsEmptyGrid() && item->IsFailedSoonItem();
        if (dangerMark->ActiveSelf() != dangerous) dangerMark->SetActive(dangerous);
    }
}

void ItemJuice::ShowPop() {
    // The pop rises past full size and settles back as it ends.
    const float t = _popAge >= 0.0f ? _popAge / kPopSeconds : 1.0f;
    // Halfway through, the sine is 1 and the fade 0.5, so an item that is not held stands at 1 +
    // 0.28 * 0.5 = 1.14 of its size; at both ends the pop adds nothing.
    const float pop = _popAge >= 0.0f ? kPopOvershoot * std::sin(std::numbers::pi_v<float> * t) * (1.0f - t) : 0.0f;
    const float scale = 1.0f + kLiftGrowth * _lift + pop;
    for (const auto& rect : lifted)
        if (rect) rect->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    if (engine::Image* s = shadow.Get()) {
        // The template's colour is remembered once, because the image's own is overwritten below;
        // scaling the current alpha instead would darken the shadow further on every frame.
        if (!_shadowKnown) {
            _shadowColor = s->color;
            _shadowKnown = true;
        }
        // Held up, the shadow falls further below and darker.
        s->color = {_shadowColor.r, _shadowColor.g, _shadowColor.b, _shadowColor.a * (1.0f + 1.2f * _lift)};
        if (auto* rect = s->GetGameObject().GetRectTransform()) rect->SetAnchoredPosition({0.0f, -28.0f * _lift});
    }
    const engine::RectTransform* own = GetGameObject().GetRectTransform();
    const float side = own ? own->SizeDelta().y : 0.0f;
    // The square root sends the sparks out fast and then slows them: a quarter of the way through
    // the pop they are already at half their reach.
    const float reach = kSparkReach * side * std::sqrt(std::min(t, 1.0f));
    for (size_t i = 0; i < sparks.size(); ++i) {
        engine::Image* spark = sparks[i].Get();
        if (!spark || !spark->GetGameObject().ActiveSelf()) continue;
        // Spreads the sparks evenly over the circle: eight of them start at 11.25 degrees and
        // stand 45 degrees apart.
        const float angle =
            2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.25f) / static_cast<float>(sparks.size());
        if (auto* rect = spark->GetGameObject().GetRectTransform()) {
            rect->SetAnchoredPosition(reach * glm::vec2(std::cos(angle), std::sin(angle)));
            rect->SetSizeDelta(glm::vec2(side * 0.16f * (1.0f - 0.6f * t)));
        }
        spark->color.a = 1.0f - t * t;
    }
}

// A lift short of its target counts as busy, so an item just picked up reports 0 even before its
// first step.
double ItemJuice::IdleFor() const { return _popAge >= 0.0f || _lift != LiftTarget() ? 0.0 : engine::Time::kForever; }

void ItemJuice::Describe(nlohmann::json& fields) const {
    fields["lift"] = _lift;
    fields["popping"] = Popping();
    fields["dangerMark"] = dangerMark && dangerMark->ActiveSelf();
}

}  // namespace content
