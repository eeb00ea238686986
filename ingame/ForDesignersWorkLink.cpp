/*
 * Forwards requests and keeps no state: the receiver is looked up again for each request in the
 * world of the calling component, so no pointer can outlive a scene. Result and stage-clear
 * requests go through FindInGameFlow, while tutorial requests choose an overlay type and a show
 * flag and pass through RequestTutorialOf to RequestTutorial. A request that finds no receiver is
 * dropped, neither queued nor reported.
 */
#include "ingame/ForDesignersWorkLink.h"

#include "engine/World.h"

namespace ingame {

using eTutorialType = TutorialManager::eTutorialType;

// The interface is not derived from Component, so each candidate is cross-cast to its component
// side to ask whether it is active and enabled. A disabled flow does not end the search, and an
// implementer that is not a component is passed over.
IInGameFlowBehaviour* ForDesignersWorkLink::FindInGameFlow(const engine::World& world) {
    for (engine::GameObject* go : world.AllObjects(false))
        for (auto* flow : go->GetComponents<IInGameFlowBehaviour>())
            if (auto* component = dynamic_cast<engine::Component*>(flow); component && component->IsActiveAndEnabled())
                return flow;
    return nullptr;
}

void ForDesignersWorkLink::RequestShowResult(const engine::Component* self) {
    if (!self) return;
    if (IInGameFlowBehaviour* flow = FindInGameFlow(self->GetWorld())) flow->PleaseShowResult();
}

void ForDesignersWorkLink::RequestShowStageClear(const engine::Component* self, glm::vec3 offset) {
    if (!self) return;
    if (IInGameFlowBehaviour* flow = FindInGameFlow(self->GetWorld())) flow->PleaseShowStageClear(offset);
}

// The null check also covers a world without a TutorialManager, because RequestTutorialOf hands
// over the lookup result as it is.
void ForDesignersWorkLink::RequestTutorial(TutorialManager* manager, eTutorialType type, bool showIsTrueHideIsFalse) {
    if (!manager) return;
    if (showIsTrueHideIsFalse)
        manager->Active(type);
    else
        manager->Inactive(type);
}

void ForDesignersWorkLink::RequestTutorialOf(const engine::Component* self, eTutorialType type, bool show) {
    if (!self) return;
    RequestTutorial(self->GetWorld().FindObjectOfType<TutorialManager>(), type, show);
}

void ForDesignersWorkLink::RequestShowTutorialSwipeDown(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::SwipeDown, true);
}
void ForDesignersWorkLink::RequestShowTutorialSwipeUp(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::SwipeUp, true);
}
void ForDesignersWorkLink::RequestShowTutorialSwipeEight(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::EightSwipe, true);
}
void ForDesignersWorkLink::RequestShowTutorialTap(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::Tap, true);
}
void ForDesignersWorkLink::RequestShowTutorialLongTap(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::LongTap, true);
}
void ForDesignersWorkLink::RequestHideTutorialSwipeDown(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::SwipeDown, false);
}
void ForDesignersWorkLink::RequestHideTutorialSwipeUp(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::SwipeUp, false);
}
void ForDesignersWorkLink::RequestHideTutorialSwipeEight(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::EightSwipe, false);
}
void ForDesignersWorkLink::RequestHideTutorialTap(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::Tap, false);
}
void ForDesignersWorkLink::RequestHideTutorialLongTap(const engine::Component* self) {
    RequestTutorialOf(self, eTutorialType::LongTap, false);
}

// Each overlay is hidden by its own request, shown or not, so a new overlay type needs its own
// line here.
void ForDesignersWorkLink::RequestHideTutorial(const engine::Component* self) {
    RequestHideTutorialTap(self);
    RequestHideTutorialLongTap(self);
    RequestHideTutorialSwipeDown(self);
    RequestHideTutorialSwipeUp(self);
    RequestHideTutorialSwipeEight(self);
}

}  // namespace ingame
