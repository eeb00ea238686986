#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace ui {

// Fades a full-screen UI image in and out around scene changes.
class FadeMask : public engine::ComponentT<FadeMask> {
public:
    static constexpr float kDefaultDuration = 0.3f;

    // Seconds of one fade; 0 or less falls back to the default.
    float duration = kDefaultDuration;
    // Left empty: the image on this object.
    engine::Ref<engine::Image> maskImage;

    // These work the same on a mask that is still inactive (it wakes first), so a fade or colour set before the
    // mask is first shown is kept.
    // Fades to opaque from the current opacity; a fade still running is dropped without its completion.
    void ShowFadeMask(std::function<void()> onComplete = {});
    // Fades to clear from the current opacity and then disables the image.
    void HideFadeMask(std::function<void()> onCompleted = {});
    // The whole colour at once; a running fade overwrites the alpha on its next frame.
    void SetColor(const glm::vec4& color);
    void SetColorToDefault();

    float Alpha() const { return _alpha; }
    bool IsPlaying() const { return _isPlaying; }
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    // After the tweens of the frame, so the image shows this frame's opacity.
    void LateUpdate() override;

private:
    void Fade(float to, std::function<void()> onDone);
    void ApplyAlpha();

    float _alpha = 0;
    bool _isPlaying = false;
    engine::Tween _tween;
    glm::vec4 _defaultColor{1.0f};
};

}  // namespace ui
