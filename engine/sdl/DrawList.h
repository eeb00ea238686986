#pragma once
// What one frame shows, as an ordered list of drawing commands in output pixels (y down), built from the
// loaded scenes: each base camera (the main camera first, then by depth) clears and draws the world renderers
// it sees - sprites, material quads, particles and world-space canvases - by sorting order, then farthest
// first, then hierarchy order; then its screen-space-camera canvases; then its overlay stack in order. Overlay
// canvases come last by sorting order, their elements in hierarchy order, faded by their groups.
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/sdl/Letterbox.h"

namespace engine::sdl {

enum class eDrawKind { Clear, Picture, Fill, Text, Particles };

// Corners of a picture in output pixels: its top-left, top-right, bottom-right and bottom-left.
using Quad = std::array<glm::vec2, 4>;

struct ParticleQuad {
    Quad quad;
    glm::vec4 color;
};

struct DrawCommand {
    eDrawKind kind = eDrawKind::Fill;
    glm::vec4 color{1.0f};
    Quad quad{};
    // Picture: what to draw; Particles: the picture of every particle, none for plain pieces.
    std::shared_ptr<const Sprite> sprite;
    // Text: the label, its glyph height in output pixels and its placement inside the quad.
    std::string text;
    float fontPixels = 0;
    bool bold = false;
    eTextAlign alignment = eTextAlign::Center;
    std::vector<ParticleQuad> particles;
};

std::vector<DrawCommand> BuildDrawList(const World& world, const Letterbox& letterbox);

}  // namespace engine::sdl
