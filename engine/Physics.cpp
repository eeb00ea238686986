#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/UI.h"
#include "engine/World.h"

namespace engine {

namespace {

// Where a collider's box lies: UI elements by their place on the canvas plane, everything else by its transform.
glm::mat4 ColliderMatrix(const BoxCollider& box) {
    if (const RectTransform* rect = box.GetGameObject().GetRectTransform()) return UIQueries::WorldMatrix(*rect);
    return box.GetTransform().LocalToWorldMatrix();
}

// Slab test against the box as an oriented box in world space, so that the ray parameter is in world units.
// A box flattened along one axis (scale 0 there) is still a surface that can be hit; one with less than two
// extents left (an object scaled to zero) has no area and is never hit.
std::optional<float> HitBox(const BoxCollider& box, const Ray& ray) {
    const glm::mat4 m = ColliderMatrix(box);
    const glm::vec3 center = glm::vec3(m * glm::vec4(box.center, 1.0f));
    glm::vec3 axis[3];
    float half[3];
    int flat = -1;
    int flatCount = 0;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 v = glm::vec3(m[i]) * (box.size[i] * 0.5f);
        half[i] = glm::length(v);
        if (!std::isfinite(half[i])) return std::nullopt;
        if (half[i] <= 1e-9f) {
            flat = i;
            ++flatCount;
            half[i] = 0;
        } else {
            axis[i] = v / half[i];
        }
    }
    if (flatCount > 1) return std::nullopt;
    if (flat >= 0) {
        const glm::vec3 n = glm::cross(axis[(flat + 1) % 3], axis[(flat + 2) % 3]);
        if (glm::length(n) <= 1e-9f) return std::nullopt;
        axis[flat] = glm::normalize(n);
    }
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(axis[i], ray.origin - center);
        const float d = glm::dot(axis[i], ray.direction);
        if (std::abs(d) < 1e-12f) {
            if (o < -half[i] || o > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - o) / d;
        float t2 = (half[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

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
