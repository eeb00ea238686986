#pragma once
// Escape (a phone's back button) on a screen with nothing over it asks whether to quit, in a small window of its
// own: its quit button ends the app, its keep-playing button (which Escape presses too) closes the window.
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ui {

class QuitOnEscape : public engine::ComponentT<QuitOnEscape> {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> uncovered;  // Escape asks only when a press at its centre reaches it
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::Button> quitButton;
    engine::Ref<engine::Button> keepPlayingButton;

    bool IsAsking() const { return dialog && dialog->ActiveSelf(); }
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace ui
