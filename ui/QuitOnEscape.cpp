/*
 * Watches for Escape each update and opens the quit dialog only if a UI ray cast at the centre of
 * `uncovered` lands on that object or something inside it. Awake hides the dialog and wires its
 * two buttons.
 */
#include "ui/QuitOnEscape.h"

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace ui {

void QuitOnEscape::Awake() {
    if (dialog) dialog->SetActive(false);
    if (quitButton) Own(quitButton->OnClickAsObservable()->Subscribe([this] { GetWorld().RequestQuit(); }));
    if (keepPlayingButton)
        Own(keepPlayingButton->OnClickAsObservable()->Subscribe([this] {
            if (dialog) dialog->SetActive(false);
        }));
}

void QuitOnEscape::Update() {
    engine::World& world = GetWorld();
    engine::Input& input = world.System<engine::Input>();
    // While the dialog is open this leaves Escape untaken, so the keep-playing button can still
    // get it.
    if (!dialog || IsAsking() || !uncovered || !input.GetKeyDown(engine::eKey::Escape)) return;
    const engine::RectTransform* rect = uncovered->GetRectTransform();
    const engine::Canvas* canvas = engine::Canvas::Of(*uncovered);
    if (!rect || !canvas || !uncovered->ActiveInHierarchy()) return;
    // The ray cast reads screen pixels; canvas units scale to them by the canvas's reference resolution.
    const glm::vec2 centre = engine::UIQueries::ScreenRect(*rect).Center() *
                             glm::vec2(world.ScreenWidth(), world.ScreenHeight()) / canvas->referenceResolution;
    // The ray may hit a child of `uncovered`, so its parents are searched too; no hit at all
    // counts as covered.
    bool reaches = false;
    const engine::GameObject* hit = input.RaycastUI(centre);
    for (const engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t && !reaches; t = t->Parent())
        reaches = &t->GetGameObject() == uncovered.Get();
    // Tested in this order so that a covered screen does not take the key.
    if (reaches && input.TakeKeyDown(engine::eKey::Escape)) dialog->SetActive(true);
}

void QuitOnEscape::Describe(nlohmann::json& fields) const { fields["asking"] = IsAsking(); }

}  // namespace ui
