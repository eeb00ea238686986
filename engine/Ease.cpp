/*
 * Maps progress from 0 to 1 onto an easing curve, and converts curves to and from their names.
 * Ease clamps its input and then picks a formula; the power and bounce families share small
 * helpers, in which the "out" form is the "in" form mirrored in both time and value. The results
 * start at 0 and end at 1 up to rounding, but back and elastic curves leave that range on the way.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// The in-out form squeezes each swing into half the time, and this larger factor makes its
// overshoot bigger.
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float base, int exponent) {
    float r = 1.0f;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPow(float t, int n) {
    // The halves meet at 0.5 for any n. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125, and t =
    // 0.75 gives 1 - 0.25 * 0.5 = 0.875.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four parabolas, each reaching 1 where it meets the next. As d * d equals n, the first gives n /
// (d * d) = 1 at t = 1 / d; the second, centred on 1.5 / d, gives 0.25 + 0.75 = 1 at both its
// ends. The added constants are the low points of the later bounces, so changing one number breaks
// the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Both name lookups scan this table, so a new curve needs a row here as well as a case in Ease,
// and the array size must grow with it.
constexpr std::array<std::pair<eEase, std::string_view>, 31> kNames{{
    {eEase::Linear, "Linear"},           {eEase::InSine, "InSine"},
    {eEase::OutSine, "OutSine"},         {eEase::InOutSine, "InOutSine"},
    {eEase::InQuad, "InQuad"},           {eEase::OutQuad, "OutQuad"},
    {eEase::InOutQuad, "InOutQuad"},     {eEase::InCubic, "InCubic"},
    {eEase::OutCubic, "OutCubic"},       {eEase::InOutCubic, "InOutCubic"},
    {eEase::InQuart, "InQuart"},         {eEase::OutQuart, "OutQuart"},
    {eEase::InOutQuart, "InOutQuart"},   {eEase::InQuint, "InQuint"},
    {eEase::OutQuint, "OutQuint"},       {eEase::InOutQuint, "InOutQuint"},
    {eEase::InExpo, "InExpo"},           {eEase::OutExpo, "OutExpo"},
    {eEase::InOutExpo, "InOutExpo"},     {eEase::InCirc, "InCirc"},
    {eEase::OutCirc, "OutCirc"},         {eEase::InOutCirc, "InOutCirc"},
    {eEase::InBack, "InBack"},           {eEase::OutBack, "OutBack"},
    {eEase::InOutBack, "InOutBack"},     {eEase::InElastic, "InElastic"},
    {eEase::OutElastic, "OutElastic"},   {eEase::InOutElastic, "InOutElastic"},
    {eEase::InBounce, "InBounce"},       {eEase::OutBounce, "OutBounce"},
    {eEase::InOutBounce, "InOutBounce"},
}};

}  // namespace

float Ease(eEase curve, float t) {
    // Besides holding the ends, this keeps the square roots of the circular curves from receiving
    // negative values.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case eEase::Linear:
            return t;
        case eEase::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case eEase::OutSine:
            return std::sin(t * kPi * 0.5f);
        case eEase::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case eEase::InQuad:
            return InPow(t, 2);
        case eEase::OutQuad:
            return OutPow(t, 2);
        case eEase::InOutQuad:
            return InOutPow(t, 2);
        case eEase::InCubic:
            return InPow(t, 3);
        case eEase::OutCubic:
            return OutPow(t, 3);
        case eEase::InOutCubic:
            return InOutPow(t, 3);
        case eEase::InQuart:
            return InPow(t, 4);
        case eEase::OutQuart:
            return OutPow(t, 4);
        case eEase::InOutQuart:
            return InOutPow(t, 4);
        case eEase::InQuint:
            return InPow(t, 5);
        case eEase::OutQuint:
            return OutPow(t, 5);
        case eEase::InOutQuint:
            return InOutPow(t, 5);
        case eEase::InExpo:
            // The formula alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to
            // 0; OutExpo pins its end for the same reason.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case eEase::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case eEase::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            // Both halves give 0.5 at the middle, where the exponent is 0.
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case eEase::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case eEase::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case eEase::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) * 0.5f;
        case eEase::InBack:
            // The squared term wins early on and pulls the curve below 0: at t = 0.5 it is 0.338 -
            // 0.425, about -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case eEase::OutBack: {
            const float u = t - 1.0f;
            // u runs from -1 to 0, so the start is 1 - 2.70158 + 1.70158 = 0, and the curve passes
            // above 1 before it settles.
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case eEase::InOutBack:
            return t < 0.5f
                       ? (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) * 0.5f
                       : (Pow(2.0f * t - 2.0f, 2) * ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) + 2.0f) *
                             0.5f;
        case eEase::InElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            // The sine completes a cycle every 0.3 of t while the power of two makes it grow. The
            // phase puts the sine at -1 when t = 1, so the curve arrives at 1; near 0 a small
            // remainder is left, hence the early return above.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        case eEase::OutElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case eEase::InOutElastic: {
            if (t <= 0.0f || t >= 1.0f) return t;
            // At t = 0.5 the angle is -1.125 * 80 = -90 degrees, so s is -1 and both branches
            // below give 0.5.
            const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
        }
        case eEase::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case eEase::OutBounce:
            return OutBounce(t);
        case eEase::InOutBounce:
            // Each half runs a whole bounce at double speed and half height. At t = 0.25,
            // OutBounce(0.5) is 0.765625, so the result is 0.234375 * 0.5, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // A value outside the enumeration behaves as Linear, which matches the fallback in EaseName.
    return t;
}

std::string_view EaseName(eEase curve) {
    for (const auto& [value, name] : kNames)
        if (value == curve) return name;
    return "Linear";
}

std::optional<eEase> EaseFromName(std::string_view name) {
    // The match is exact and case-sensitive: "outquad" finds nothing, and the caller must handle
    // the empty result.
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace engine
