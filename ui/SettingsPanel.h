#pragma once
// The settings panel: three toggles (sound, vibration, screen shake), each showing its state with an icon and a
// word, and starting over behind a confirmation. It lies over everything but the fade and takes every press while
// open. Its object is inactive while closed. Starting over is only asked for here: the confirmed request goes out
// on a stream, for the flow manager to carry out.
#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/UI.h"

namespace ui {

class SettingsPanel : public engine::ComponentT<SettingsPanel> {
public:
    // One toggle: its button, and the icon and word that show its state.
    struct Toggle {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> word;
    };
    Toggle sound;
    Toggle vibration;
    Toggle shake;
    engine::Ref<engine::Button> startOverButton;
    engine::Ref<engine::Button> closeButton;
    // The confirmation asked before starting over, with its two buttons.
    engine::Ref<engine::GameObject> confirmRoot;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> cancelButton;

    void Open();
    void Close();
    bool IsOpen() const { return GetGameObject().ActiveSelf(); }
    // Publishes once the player has confirmed starting over; the panel is closed by then.
    engine::Observable<engine::Unit> OnStartOverConfirmed();

    void Describe(nlohmann::json& fields) const override;

private:
    // The buttons are wired on the first opening: the scene sets them after the component is made.
    void Wire();
    void Redraw();

    bool _wired = false;
    std::shared_ptr<engine::Subject<engine::Unit>> _startOver;
};

}  // namespace ui
