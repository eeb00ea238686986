#pragma once
// Gives its button the click sound: every click plays it through the game's sound manager, at the effects volume.
#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/SoundManager.h"

namespace ui {

class ButtonClickSound : public engine::ComponentT<ButtonClickSound> {
protected:
    void Awake() override;

private:
    engine::Ref<SoundManager> _sound;
};

}  // namespace ui
