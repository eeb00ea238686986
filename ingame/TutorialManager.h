#pragma once
// Shows one of five gesture overlays (tap, long tap, figure-eight swipe, swipe up, swipe down) at a time.
#include <cstdint>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ingame {

class TutorialManager : public engine::ComponentT<TutorialManager> {
public:
    enum class eTutorialType : int32_t { Tap = 0, LongTap = 1, EightSwipe = 2, SwipeUp = 3, SwipeDown = 4 };

    // The five overlays, set in the scene.
    engine::Ref<engine::GameObject> eightSwipe;
    engine::Ref<engine::GameObject> swipeUp;
    engine::Ref<engine::GameObject> swipeDown;
    engine::Ref<engine::GameObject> tap;
    engine::Ref<engine::GameObject> longTap;

    TutorialManager() = default;
    // A clone fills its own map when it is created.
    TutorialManager(const TutorialManager& other)
        : engine::ComponentT<TutorialManager>(other),
          eightSwipe(other.eightSwipe),
          swipeUp(other.swipeUp),
          swipeDown(other.swipeDown),
          tap(other.tap),
          longTap(other.longTap) {}

    // Shows the overlay of `type` and hides the others; nothing when that overlay is not set.
    void Active(eTutorialType type);
    // Hides the overlay of `type`; nothing when it is not set.
    void Inactive(eTutorialType type);

protected:
    void Awake() override;

private:
    engine::GameObject* Overlay(eTutorialType type) const;
    std::unordered_map<int, engine::Ref<engine::GameObject>> _overlays;
};

}  // namespace ingame
