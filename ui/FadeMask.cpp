#include "ui/FadeMask.h"

#include "engine/Describe.h"
#include "engine/GameObject.h"

namespace ui {

void FadeMask::Awake() {
    if (!maskImage) maskImage = GetComponent<engine::Image>();
    if (!maskImage) return;
    _defaultColor = maskImage->color;
    // A mask the scene shows covering the screen fades out from there rather than vanishing at the first hide.
    if (maskImage->Enabled()) _alpha = maskImage->color.a;
    if (duration <= 0) duration = kDefaultDuration;
}

void FadeMask::LateUpdate() {
    if (_isPlaying) ApplyAlpha();
}

void FadeMask::ApplyAlpha() {
    if (maskImage) maskImage->color.a = _alpha;
}

void FadeMask::ShowFadeMask(std::function<void()> onComplete) {
    EnsureAwake();
    if (maskImage) {
        maskImage->SetEnabled(true);
        // A covering screen takes the presses, so nothing below reacts while a scene changes.
        maskImage->raycastTarget = true;
    }
    Fade(1.0f, std::move(onComplete));
}

void FadeMask::HideFadeMask(std::function<void()> onCompleted) {
    EnsureAwake();
    // What is being uncovered takes presses at once: the player need not wait for the picture to clear.
    if (maskImage) maskImage->raycastTarget = false;
    Fade(0.0f, [this, onCompleted = std::move(onCompleted)] {
        if (maskImage) maskImage->SetEnabled(false);
        if (onCompleted) onCompleted();
    });
}

void FadeMask::Fade(float to, std::function<void()> onDone) {
    if (_tween.IsActive() && _tween.IsPlaying()) _tween.Kill();
    _isPlaying = true;
    _tween = engine::Tweens(GetWorld())
                 .To([this] { return _alpha; }, [this](float a) { _alpha = a; }, to, duration)
                 .SetLink(GetGameObject())
                 .OnComplete([this, onDone = std::move(onDone)] {
                     // The last value would otherwise never reach the image: the frame hook stops with the fade.
                     ApplyAlpha();
                     _isPlaying = false;
                     if (onDone) onDone();
                 });
}

void FadeMask::SetColor(const glm::vec4& color) {
    // The scene's colour is taken as the default when the mask wakes, so it wakes before the colour changes.
    EnsureAwake();
    if (maskImage) maskImage->color = color;
}

void FadeMask::SetColorToDefault() {
    EnsureAwake();
    if (maskImage) maskImage->color = _defaultColor;
}

void FadeMask::Describe(nlohmann::json& fields) const {
    fields["alpha"] = engine::describe::Number(_alpha);
    fields["color"] = maskImage ? engine::describe::Color(maskImage->color) : nlohmann::json(nullptr);
}

}  // namespace ui
