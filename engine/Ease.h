#pragma once
// Easing curves by their standard names. Ease(curve, t) maps progress t in [0, 1] to eased progress, 0 to 0 and
// 1 to 1 (Back and Elastic overshoot in between). A tween with no easing set uses kDefaultEase, OutQuad.
#include <optional>
#include <string_view>

namespace engine {

enum class eEase {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr eEase kDefaultEase = eEase::OutQuad;

// Progress outside [0, 1] is clamped first.
float Ease(eEase curve, float t);
std::string_view EaseName(eEase curve);
// The curve with that standard name ("InOutQuart"); nothing for an unknown name.
std::optional<eEase> EaseFromName(std::string_view name);

}  // namespace engine
