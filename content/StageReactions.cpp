/*
 * Lets animator states change a character or a stage: entering a state can swap a picture, switch
 * an object on or off, or start a motion that is posed again on each update. Targets are looked up
 * by path at the moment of the call, and a missing one is skipped. Since no behaviour keeps a
 * pointer to its target, Clone can simply copy the fields.
 */
#include "content/StageReactions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/Transform.h"

namespace content {

namespace {

engine::Transform* Below(engine::Animator& animator, const std::string& path) {
    return animator.GetTransform().Find(path);
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

ShowSpriteOnEnter::ShowSpriteOnEnter(std::string path, std::shared_ptr<engine::Sprite> sprite)
    : _path(std::move(path)), _sprite(std::move(sprite)) {}

// The copy shares the sprite with the original.
std::unique_ptr<engine::StateMachineBehaviour> ShowSpriteOnEnter::Clone() const {
    return std::make_unique<ShowSpriteOnEnter>(*this);
}

void ShowSpriteOnEnter::OnStateEnter(engine::Animator& animator) {
    if (engine::Transform* t = Below(animator, _path))
        if (auto* picture = t->GetGameObject().GetComponent<engine::SpriteRenderer>()) picture->sprite = _sprite;
}

SetActiveOnEnter::SetActiveOnEnter(std::string path, bool active) : _path(std::move(path)), _active(active) {}

std::unique_ptr<engine::StateMachineBehaviour> SetActiveOnEnter::Clone() const {
    return std::make_unique<SetActiveOnEnter>(*this);
}

void SetActiveOnEnter::OnStateEnter(engine::Animator& animator) {
    if (engine::Transform* t = Below(animator, _path)) t->GetGameObject().SetActive(_active);
}

std::unique_ptr<engine::StateMachineBehaviour> FigureMotion::Clone() const {
    return std::make_unique<FigureMotion>(*this);
}

// Takes the first pose at once, so the figure does not linger in the one the last state left.
void FigureMotion::OnStateEnter(engine::Animator& animator) { Apply(animator, 0.0f); }

void FigureMotion::OnStateUpdate(engine::Animator& animator) { Apply(animator, animator.NormalizedTime()); }

// Returns the position in x, y, z and the scale in w. Times outside 0 to 1 are clamped, so a
// finished motion holds its last pose.
glm::vec4 FigureMotion::Pose(eKind kind, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case eKind::CheerAndLeave: {
            // Hops for the first 60 %, then rises 1.7 units while shrinking away.
            constexpr float cheer = 0.6f;
            // Peaks of 0.27 fall at t = 0.15 and 0.45; the figure is back down at 0.6, where the
            // rise takes over without a jump.
            if (t < cheer) return {0.0f, 0.27f * std::abs(std::sin(2.0f * pi * t / cheer)), 0.0f, 1.0f};
            // At t = 0.8 this is 0.5: 0.2 aside, 0.85 up, half size.
            const float away = Smooth((t - cheer) / (1.0f - cheer));
            return {0.4f * away, 1.7f * away, 0.0f, 1.0f - away};
        }
        case eKind::Sink: {
            const float down = Smooth(t);
            return {0.0f, -0.9f * down, 0.0f, 1.0f - 0.6f * down};
        }
        case eKind::Cry:
            // Four sobs a cycle, a small shake sideways and a bob.
            return {0.04f * std::sin(8.0f * pi * t), -0.03f * std::abs(std::sin(4.0f * pi * t)), 0.0f, 1.0f};
    }
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

void FigureMotion::Apply(engine::Animator& animator, float t) const {
    engine::Transform* figure = Below(animator, kFigurePath);
    if (!figure) return;
    const glm::vec4 pose = Pose(_kind, t);
    // Replaces the local position and scale instead of adding to them, so the figure's rest pose
    // should be the origin at scale 1.
    figure->SetLocalPosition(glm::vec3(pose));
    figure->SetLocalScale(glm::vec3(pose.w));
}

}  // namespace content
