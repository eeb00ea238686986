#include "ui/EscapeKeyButton.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace ui {

void EscapeKeyButton::Update() {
    engine::World& world = GetWorld();
    engine::Input& input = world.System<engine::Input>();
    if (!input.GetKeyDown(engine::eKey::Escape)) return;
    engine::Button* button = GetComponent<engine::Button>();
    const engine::RectTransform* rect = GetGameObject().GetRectTransform();
    const engine::Canvas* canvas = engine::Canvas::Of(GetGameObject());
    if (!button || !button->interactable || !rect || !canvas || !engine::UIQueries::Interactable(GetGameObject()))
        return;
    // The ray cast reads screen pixels; canvas units scale to them by the canvas's reference resolution.
    const glm::vec2 centre = engine::UIQueries::ScreenRect(*rect).Center() *
                             glm::vec2(world.ScreenWidth(), world.ScreenHeight()) / canvas->referenceResolution;
    const engine::GameObject* hit = input.RaycastUI(centre);
    // A press there reaches this button when the hit is the button, or lies inside it with no other button between.
    bool reaches = false;
    for (const engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t && !reaches; t = t->Parent()) {
        if (&t->GetGameObject() == &GetGameObject())
            reaches = true;
        else if (t->GetGameObject().GetComponent<engine::Button>())
            break;
    }
    if (reaches && input.TakeKeyDown(engine::eKey::Escape)) button->Click();
}

}  // namespace ui
