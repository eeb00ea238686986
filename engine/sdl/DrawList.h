#pragma once
// What one frame shows, as an ordered list of drawing commands in output pixels (y down), built from the
// loaded scenes: each base camera (the main camera first, then by depth) clears and draws the world renderers
// it sees - sprites, material quads, particles and world-space canvases - by sorting order, then farthest
// first, then hierarchy order; then its screen-space-camera canvases; then its overlay stack in order. Overlay
// canvases come last by sorting order, their elements in hierarchy order, faded by their groups.
// A list is rebuilt in place every frame, so that a steady frame reuses its storage and allocates nothing.
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "engine/World.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SpriteLook.h"

namespace engine::sdl {

enum class eDrawKind { Clear, Picture, Fill, Text, Particles };

// Corners of a picture in output pixels: its top-left, top-right, bottom-right and bottom-left.
using Quad = std::array<glm::vec2, 4>;

struct ParticleQuad {
    Quad quad;
    glm::vec4 color;
    friend bool operator==(const ParticleQuad&, const ParticleQuad&) = default;
};

struct DrawCommand {
    eDrawKind kind = eDrawKind::Fill;
    glm::vec4 color{1.0f};
    Quad quad{};
    // Picture: what to draw; Particles: the picture of every particle, none for plain pieces.
    bool hasSprite = false;
    SpriteLook sprite;
    // Text: the label, its glyph height in output pixels and its placement inside the quad.
    std::string text;
    float fontPixels = 0;
    bool bold = false;
    eTextAlign alignment = eTextAlign::Center;
    std::vector<ParticleQuad> particles;

    // The same drawing: equal in everything that reaches the pixels.
    friend bool operator==(const DrawCommand& a, const DrawCommand& b);
};

class DrawList {
public:
    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Replaces the commands with what `world` shows now in `letterbox`.
    void Build(const World& world, const Letterbox& letterbox);
    const Letterbox& Box() const { return _box; }
    size_t Size() const { return _count; }
    bool Empty() const { return _count == 0; }
    const DrawCommand& operator[](size_t i) const { return _commands[i]; }
    const DrawCommand* begin() const { return _commands.data(); }
    const DrawCommand* end() const { return _commands.data() + _count; }
    // True when both lists draw into the same letterbox of the same output.
    bool SameOutput(const DrawList& other) const;
    // True when both lists draw the same picture: the same commands into the same output.
    bool SamePicture(const DrawList& other) const;

    // A command at the end of the list, reset to its defaults (its storage kept from earlier frames).
    DrawCommand& Add(eDrawKind kind);
    // Takes back the last command added (it turned out to draw nothing).
    void DropLast() { --_count; }

    struct Scratch;

private:
    std::vector<DrawCommand> _commands;
    size_t _count = 0;
    Letterbox _box;
    std::unique_ptr<Scratch> _scratch;
};

}  // namespace engine::sdl
