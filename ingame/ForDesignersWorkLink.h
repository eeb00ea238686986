#pragma once
// Hooks through which in-game code reaches the scene's in-game flow behaviour (result request, stage-clear
// effect) and the tutorial overlays. Every lookup goes through the world of `self`; a null `self` does nothing.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "ingame/TutorialManager.h"

namespace ingame {

// What the in-game flow behaviour of the loaded scenes offers to in-game code. The flow's component implements
// it; ForDesignersWorkLink finds the first active one.
class IInGameFlowBehaviour {
public:
    virtual ~IInGameFlowBehaviour() = default;
    virtual void PleaseShowResult() = 0;
    virtual void PleaseShowStageClear(glm::vec3 offset) = 0;
};

class ForDesignersWorkLink {
public:
    static void RequestShowResult(const engine::Component* self);
    static void RequestShowStageClear(const engine::Component* self, glm::vec3 offset);

    static void RequestShowTutorialSwipeDown(const engine::Component* self);
    static void RequestShowTutorialSwipeUp(const engine::Component* self);
    static void RequestShowTutorialSwipeEight(const engine::Component* self);
    static void RequestShowTutorialTap(const engine::Component* self);
    static void RequestShowTutorialLongTap(const engine::Component* self);
    static void RequestHideTutorialSwipeDown(const engine::Component* self);
    static void RequestHideTutorialSwipeUp(const engine::Component* self);
    static void RequestHideTutorialSwipeEight(const engine::Component* self);
    static void RequestHideTutorialTap(const engine::Component* self);
    static void RequestHideTutorialLongTap(const engine::Component* self);
    // Hides all five overlays.
    static void RequestHideTutorial(const engine::Component* self);

    // The first active in-game flow behaviour of the loaded scenes, nullptr when none.
    static IInGameFlowBehaviour* FindInGameFlow(const engine::World& world);

private:
    static void RequestTutorial(TutorialManager* manager, TutorialManager::eTutorialType type,
                                bool showIsTrueHideIsFalse);
    static void RequestTutorialOf(const engine::Component* self, TutorialManager::eTutorialType type, bool show);
};

}  // namespace ingame
