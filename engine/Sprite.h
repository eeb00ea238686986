#pragma once
// Pictures and materials. A sprite names what to draw: a colour emoji glyph, or a generated shape
// (rounded tile, circle, gradient). The backend renders and caches them as textures.
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

enum class eSpriteKind { Emoji, RoundedRect, Circle, VerticalGradient };

struct Sprite {
    std::string name;
    eSpriteKind kind = eSpriteKind::RoundedRect;
    // The glyph of an emoji sprite, UTF-8 ("⭐").
    std::string glyph;
    // Shape colours: fill (and the gradient's top), the gradient's bottom.
    glm::vec4 color{1.0f};
    glm::vec4 color2{1.0f};
    // Corner radius of a rounded tile, as a fraction of the shorter side.
    float cornerRadius = 0.2f;

    static std::shared_ptr<Sprite> Emoji(std::string glyph, std::string name = {});
    static std::shared_ptr<Sprite> Shape(eSpriteKind kind, glm::vec4 color, glm::vec4 color2 = glm::vec4(1.0f));
};

// What a mesh renderer shows: a colour and an optional picture. Materials are copied where a renderer
// must own its own (to change it alone); the copy is a new shared object.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Sprite> mainTexture;

    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }
};

}  // namespace engine
