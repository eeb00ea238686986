/*
 * Resolves the layer name to a mask once, at construction, so a query only has to pick a camera,
 * build its ray and cast it with the stored mask and distance.
 */
#include "ingame/CameraHitRay.h"

#include "engine/Layers.h"
#include "engine/World.h"

namespace ingame {

CameraHitRay::CameraHitRay(uint32_t targetLayerMask, float rayDistance)
    : _targetLayer(targetLayerMask), _rayDistance(rayDistance) {}

CameraHitRay::CameraHitRay(engine::World& world, std::string_view layerName, float rayDistance)
    : CameraHitRay(engine::Layers::Of(world).GetMask({layerName}), rayDistance) {}

bool CameraHitRay::IsHit(const engine::World& world, glm::vec3 mousePosition, engine::RaycastHit& hitResult,
                         const engine::Camera* targetCamera) const {
    // Cleared before the early returns, so a miss never leaves the caller's previous hit in place.
    hitResult = {};
    // A given camera that is inactive or disabled counts as not given, and the main camera takes
    // over.
    const engine::Camera* camera = targetCamera && targetCamera->IsActiveAndEnabled() ? targetCamera : nullptr;
    if (!camera) camera = engine::Camera::Main(world);
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec3(mousePosition.x, mousePosition.y, 0.0f));
    auto hit = engine::Physics::Raycast(world, ray, _rayDistance, _targetLayer);
    if (!hit || !hit->collider) return false;
    hitResult = *hit;
    return true;
}

}  // namespace ingame
