/*
 * Keeps the settings panel in step with the player's settings, which it reads and writes directly
 * and doesn't copy into fields of its own. The first opening subscribes the buttons; from then on
 * each click runs its action and redraws the three toggles. Confirming a start over closes the
 * panel and publishes on a subject that is made when first needed, by a subscriber or by the click
 * itself.
 */
#include "ui/SettingsPanel.h"

#include <utility>

#include "common/PlayerSettings.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace ui {

namespace {

void Show(const SettingsPanel::Toggle& toggle, bool on, const char* iconOn, const char* iconOff) {
    if (toggle.icon) toggle.icon->sprite = engine::Sprite::Emoji(on ? iconOn : iconOff);
    if (toggle.word) toggle.word->text = on ? "On" : "Off";
}

}  // namespace

void SettingsPanel::Open() {
    Wire();
    if (confirmRoot) confirmRoot->SetActive(false);
    // The settings may have changed while the panel was closed, so they are drawn afresh before it
    // appears.
    Redraw();
    GetGameObject().SetActive(true);
}

void SettingsPanel::Close() {
    if (confirmRoot) confirmRoot->SetActive(false);
    GetGameObject().SetActive(false);
}

engine::Observable<engine::Unit> SettingsPanel::OnStartOverConfirmed() {
    if (!_startOver) _startOver = std::make_shared<engine::Subject<engine::Unit>>();
    return _startOver;
}

void SettingsPanel::Wire() {
    // The flag is set by the same call that tests it; a second wiring would flip a toggle twice
    // per click and leave it unchanged.
    if (std::exchange(_wired, true)) return;
    PlayerSettings& settings = PlayerSettings::Of(GetWorld());
    auto onClick = [this](const engine::Ref<engine::Button>& button, auto action) {
        if (button)
            Own(button->OnClickAsObservable()->Subscribe([this, action] {
                action();
                Redraw();
            }));
    };
    onClick(sound.button, [&settings] { settings.SetSound(!settings.Sound()); });
    onClick(vibration.button, [&settings] { settings.SetVibration(!settings.Vibration()); });
    onClick(shake.button, [&settings] { settings.SetShake(!settings.Shake()); });
    onClick(closeButton, [this] { Close(); });
    onClick(startOverButton, [this] {
        if (confirmRoot) confirmRoot->SetActive(true);
    });
    onClick(cancelButton, [this] {
        if (confirmRoot) confirmRoot->SetActive(false);
    });
    onClick(confirmButton, [this] {
        Close();
        // Called for its side effect: it makes the subject if nobody has subscribed yet, and
        // without it the next line could follow a null pointer.
        OnStartOverConfirmed();
        _startOver->OnNext(engine::Unit{});
    });
}

void SettingsPanel::Redraw() {
    const PlayerSettings& settings = PlayerSettings::Of(GetWorld());
    Show(sound, settings.Sound(), "🔊", "🔇");
    Show(vibration, settings.Vibration(), "📳", "📴");
    Show(shake, settings.Shake(), "💥", "🚫");
}

void SettingsPanel::Describe(nlohmann::json& fields) const {
    PlayerSettings& settings = PlayerSettings::Of(GetWorld());
    fields["open"] = IsOpen();
    fields["sound"] = settings.Sound();
    fields["vibration"] = settings.Vibration();
    fields["shake"] = settings.Shake();
}

}  // namespace ui
