/*
 * Turns component state into JSON fields for scene snapshots. The helpers in describe convert
 * single values, and the Describe methods below use them to fill the object they are given,
 * reading the component without changing it.
 */
#include "engine/Describe.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/FloatText.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/UI.h"

namespace engine {

namespace describe {

nlohmann::json Number(float value) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value)) return nullptr;
    return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

// The braces build a JSON array; nlohmann would make an object only if the elements were pairs led
// by a string.
nlohmann::json Vector(const glm::vec2& v) { return {Number(v.x), Number(v.y)}; }
nlohmann::json Vector(const glm::vec3& v) { return {Number(v.x), Number(v.y), Number(v.z)}; }
nlohmann::json Color(const glm::vec4& c) { return {Number(c.r), Number(c.g), Number(c.b), Number(c.a)}; }

nlohmann::json SpriteName(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return nullptr;
    // An explicit name wins over the kind, so a named emoji sprite shows its name and not its
    // glyph.
    if (!sprite->name.empty()) return sprite->name;
    switch (sprite->kind) {
        case eSpriteKind::Emoji:
            return sprite->glyph;
        case eSpriteKind::RoundedRect:
            return "RoundedRect";
        case eSpriteKind::Circle:
            return "Circle";
        case eSpriteKind::VerticalGradient:
            return "VerticalGradient";
    }
    // Reached when kind matches none of the cases above.
    return nullptr;
}

}  // namespace describe

// The engine's own components, described for scene snapshots.

void Text::Describe(nlohmann::json& fields) const { fields["text"] = text; }

void Image::Describe(nlohmann::json& fields) const {
    // The key is written even without a sprite, with null as its value.
    fields["sprite"] = describe::SpriteName(sprite);
    fields["color"] = describe::Color(color);
}

void CanvasGroup::Describe(nlohmann::json& fields) const { fields["alpha"] = describe::Number(alpha); }

void Button::Describe(nlohmann::json& fields) const { fields["interactable"] = interactable; }

void Camera::Describe(nlohmann::json& fields) const {
    fields["position"] = describe::Vector(GetTransform().Position());
    // Any type other than Base is reported as "Overlay".
    fields["renderType"] = renderType == eCameraRenderType::Base ? "Base" : "Overlay";
}

void BoxCollider::Describe(nlohmann::json& fields) const {
    fields["size"] = describe::Vector(size);
    // This is the component's own flag; it can be true while the object is inactive.
    fields["enabled"] = Enabled();
}

void Animator::Describe(nlohmann::json& fields) const { fields["state"] = CurrentStateName(); }

void ParticleSystem::Describe(nlohmann::json& fields) const {
    fields["playing"] = IsPlaying();
    fields["count"] = Particles().size();
}

void AudioSource::Describe(nlohmann::json& fields) const { fields["playing"] = IsPlaying(); }

}  // namespace engine
