#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {

namespace {

// Slab test in the box's local space; the ray parameter stays in world units because the world direction is
// normalized and the local ray is its exact image.
std::optional<float> HitBox(const BoxCollider& box, const Ray& ray) {
    const glm::mat4 toLocal = box.GetTransform().WorldToLocalMatrix();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = box.center - box.size * 0.5f;
    const glm::vec3 hi = box.center + box.size * 0.5f;
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

}  // namespace

namespace {

// Calls `hit` for every collider the ray meets within reach, in the order the world keeps colliders.
template <class F>
void CastRay(const World& world, const Ray& ray, float maxDistance, uint32_t layerMask, F&& hit) {
    const float len = glm::length(ray.direction);
    if (len <= 0) return;
    const Ray unit{ray.origin, ray.direction / len};
    world.ForEachObjectOfType<BoxCollider>([&](BoxCollider& box) {
        const int layer = box.GetGameObject().Layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return;
        if (auto t = HitBox(box, unit); t && *t <= maxDistance) hit(RaycastHit{&box, unit.GetPoint(*t), *t});
    });
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    CastRay(world, ray, maxDistance, layerMask, [&](const RaycastHit& h) { hits.push_back(h); });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
    // The nearest hit; among equally near ones the first, as RaycastAll orders them.
    std::optional<RaycastHit> nearest;
    CastRay(world, ray, maxDistance, layerMask, [&](const RaycastHit& h) {
        if (!nearest || h.distance < nearest->distance) nearest = h;
    });
    return nearest;
}

}  // namespace engine
