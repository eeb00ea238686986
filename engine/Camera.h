#pragma once
// Cameras: orthographic or perspective, looking down their local -z. Screen points are pixels of the world's
// screen with y growing upward; viewport points run 0..1. A base camera draws its overlay stack after itself.
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class eCameraRenderType { Base, Overlay };
// Whether the camera also renders a depth texture for effects that read it (water shaders).
enum class eDepthTextureMode { None, Depth };

class Camera : public ComponentT<Camera> {
public:
    bool orthographic = true;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clearColor = true;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;
    eCameraRenderType renderType = eCameraRenderType::Base;
    eDepthTextureMode depthTextureMode = eDepthTextureMode::None;
    // Overlay cameras drawn after this base camera, in order.
    std::vector<Ref<Camera>> cameraStack;

    // The camera tagged "MainCamera" that is active and enabled, first in creation order; nullptr when none.
    static Camera* Main(const World& world);

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // z of the input is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

    void Describe(nlohmann::json& fields) const override;
};

}  // namespace engine
