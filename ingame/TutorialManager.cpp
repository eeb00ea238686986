/*
 * Maps each gesture type to its overlay object in Awake and switches them by that key; before
 * Awake the map is empty, so Active and Inactive do nothing.
 */
#include "ingame/TutorialManager.h"

namespace ingame {

void TutorialManager::Awake() {
    _overlays.reserve(16);
    _overlays[static_cast<int>(eTutorialType::EightSwipe)] = eightSwipe;
    _overlays[static_cast<int>(eTutorialType::SwipeUp)] = swipeUp;
    _overlays[static_cast<int>(eTutorialType::SwipeDown)] = swipeDown;
    _overlays[static_cast<int>(eTutorialType::Tap)] = tap;
    _overlays[static_cast<int>(eTutorialType::LongTap)] = longTap;
}

engine::GameObject* TutorialManager::Overlay(eTutorialType type) const {
    auto it = _overlays.find(static_cast<int>(type));
    return it == _overlays.end() ? nullptr : it->second.Get();
}

void TutorialManager::Active(eTutorialType type) {
    // Checked before the loop, so a type without an overlay leaves the one now shown in place.
    if (!Overlay(type)) return;
    for (const auto& [key, overlay] : _overlays)
        if (engine::GameObject* go = overlay.Get()) go->SetActive(key == static_cast<int>(type));
}

void TutorialManager::Inactive(eTutorialType type) {
    if (engine::GameObject* go = Overlay(type)) go->SetActive(false);
}

}  // namespace ingame
