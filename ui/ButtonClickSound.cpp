#include "ui/ButtonClickSound.h"

#include "engine/Button.h"
#include "engine/World.h"

namespace ui {

void ButtonClickSound::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    Own(button->OnClickAsObservable()->Subscribe([this] {
        // The sound manager lives in the system scene, found once it is needed.
        if (!_sound) _sound = GetWorld().FindObjectOfType<SoundManager>();
        if (_sound) _sound->PlaySe(SoundManager::eSeType::ButtonClick);
    }));
}

}  // namespace ui
