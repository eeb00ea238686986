#pragma once
// A screen ray against the box colliders of one set of physics layers: from a screen point through a camera
// (the main camera unless one is given), up to a maximum distance. Colliders on inactive objects, disabled
// colliders and objects scaled to zero are never hit.
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Physics.h"

namespace engine {
class World;
}

namespace ingame {

class CameraHitRay {
public:
    CameraHitRay(uint32_t targetLayerMask, float rayDistance);
    // One layer named in `world` ("GrabItem", "ItemBackgroundGrid", "Ground", "ThrowItem"); an unknown name
    // gives an empty mask, which hits nothing.
    CameraHitRay(engine::World& world, std::string_view layerName, float rayDistance);

    // True with the nearest hit in `hitResult`; false with an empty hit when nothing is hit or there is no
    // camera. `mousePosition` is in screen pixels (z ignored).
    bool IsHit(const engine::World& world, glm::vec3 mousePosition, engine::RaycastHit& hitResult,
               const engine::Camera* targetCamera = nullptr) const;

    uint32_t TargetLayer() const { return _targetLayer; }
    float RayDistance() const { return _rayDistance; }

private:
    uint32_t _targetLayer;
    float _rayDistance;
};

}  // namespace ingame
