/*
 * Converts points between world, viewport and screen space. The matrices are rebuilt on each call
 * from the transform, the camera's fields and the world's screen size, so a change takes effect on
 * the next call. Going outward multiplies by view, then projection; coming back inverts their
 * product and works from the near and far plane points.
 */
#include "engine/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace engine {

Camera* Camera::Main(const World& world) {
    Camera* main = nullptr;
    world.ForEachObjectOfType<Camera>([&](Camera& c) {
        // Later matches are passed over because main is already set.
        if (!main && c.GetGameObject().CompareTag("MainCamera")) main = &c;
    });
    return main;
}

float Camera::Aspect() const {
    const World& w = GetWorld();
    return w.ScreenHeight() > 0 ? w.ScreenWidth() / w.ScreenHeight() : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Views ignore scale: only the camera's world position and rotation place it.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The view matrix undoes the camera's pose, carrying world points into camera space.
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        // With a half height of 5 and an aspect of 2, the half width is 10, so the view spans 20
        // by 10 units.
        const float w = h * Aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // In perspective w is the depth, which is 0 for a point level with the camera; the divide is
    // skipped there.
    const glm::vec3 ndc = clip.w != 0 ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    // Maps -1..1 to 0..1, so a centred point gives 0.5. The camera looks along -z, hence the
    // negated z is the distance in front.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const World& w = GetWorld();
    return {v.x * w.ScreenWidth(), v.y * w.ScreenHeight(), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    const glm::mat4 invViewProj = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Points on the near and far planes through this viewport point, then the one at the asked distance.
    glm::vec4 nearP = invViewProj * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = invViewProj * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearP) / nearP.w;
    const glm::vec3 b = glm::vec3(farP) / farP.w;
    // Distance is measured along the view direction, not along the slanted line from a to b, so
    // equal z values lie on one plane parallel to the screen.
    const glm::vec3 forward = GetTransform().Rotation() * glm::vec3(0, 0, -1);
    const float da = glm::dot(a - GetTransform().Position(), forward);
    const float db = glm::dot(b - GetTransform().Position(), forward);
    // With planes at 0.3 and 1000, a z of 10 gives 9.7 / 999.7, about 0.0097 of the way from near
    // to far.
    const float t = db != da ? (viewport.z - da) / (db - da) : 0.0f;
    return a + (b - a) * t;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const World& w = GetWorld();
    return ViewportToWorldPoint({screen.x / w.ScreenWidth(), screen.y / w.ScreenHeight(), screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const World& w = GetWorld();
    const glm::vec2 ndc(screen.x / w.ScreenWidth() * 2.0f - 1.0f, screen.y / w.ScreenHeight() * 2.0f - 1.0f);
    const glm::mat4 invViewProj = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec4 nearP = invViewProj * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = invViewProj * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearP) / nearP.w;
    const glm::vec3 b = glm::vec3(farP) / farP.w;
    // The ray starts on the near plane, not at the camera's position; screen.z plays no part.
    return Ray{a, glm::normalize(b - a)};
}

}  // namespace engine
