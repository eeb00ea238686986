#pragma once
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace ui {

// Sizes a button's height to a fraction of the reference height when it is created.
class ButtonHeightScaler : public engine::ComponentT<ButtonHeightScaler> {
public:
    static constexpr float kMinRate = 0.1f;
    static constexpr float kMaxRate = 1.0f;

    engine::Ref<engine::Button> targetButton;
    // Fraction of the reference height, 0.1 to 1.0; outside that range the button is left alone.
    float heightPerScreenRate = 0;
    // Optional: its reference resolution gives the height; without it, the screen height in pixels.
    engine::Ref<engine::Canvas> canvasScaler;

protected:
    void Awake() override;
};

}  // namespace ui
