#pragma once
// Physics rays: box colliders, and rays against a layer mask with a maximum distance, nearest hit first.
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Layers.h"

namespace engine {

class BoxCollider : public ComponentT<BoxCollider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void Describe(nlohmann::json& fields) const override;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0;
    Transform& GetTransform() const { return collider->GetTransform(); }
};

struct Physics {
    // Every enabled collider on an active object whose layer is in the mask, hit within maxDistance,
    // nearest first. A ray starting inside a box hits it at distance 0. A collider on a UI element lies on its
    // canvas's plane (UIQueries::WorldMatrix); one whose object is scaled to zero has no area and is never hit.
    // Without a mask the "Ignore Raycast" layer is not hit.
    static std::vector<RaycastHit> RaycastAll(const World& world, const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              uint32_t layerMask = Layers::DefaultRaycastLayers);
    static std::optional<RaycastHit> Raycast(const World& world, const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             uint32_t layerMask = Layers::DefaultRaycastLayers);
};

}  // namespace engine
