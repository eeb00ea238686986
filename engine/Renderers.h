#pragma once
// World-space renderers drawn through the cameras: sprites and quads with a material.
#include <glm/glm.hpp>
#include <memory>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {

// A picture in the world, `size` world units wide and high before the transform's scale.
class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};
    // Higher orders draw later (on top) among world renderers; ties go by depth, then hierarchy order.
    int sortingOrder = 0;
};

// A quad in the world showing a material. The renderer's material may be its own copy.
class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    std::shared_ptr<Material> material;
    glm::vec2 size{1.0f, 1.0f};
    int sortingOrder = 0;
};

}  // namespace engine
