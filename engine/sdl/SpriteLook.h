#pragma once
// What a sprite's pixels depend on, copied out of the sprite: a frame's drawing commands keep it so that a
// sprite changed in place still makes the frame differ from the last one drawn. Backend-internal.
#include <glm/glm.hpp>
#include <string>

#include "engine/Sprite.h"

namespace engine::sdl {

struct SpriteLook {
    eSpriteKind kind = eSpriteKind::RoundedRect;
    std::string glyph;
    glm::vec4 color{1.0f};
    glm::vec4 color2{1.0f};
    float cornerRadius = 0.2f;

    // Takes the sprite's look, reusing this one's storage.
    void Assign(const Sprite& sprite) {
        kind = sprite.kind;
        glyph.assign(sprite.glyph);
        color = sprite.color;
        color2 = sprite.color2;
        cornerRadius = sprite.cornerRadius;
    }
    Sprite ToSprite() const {
        Sprite s;
        s.kind = kind;
        s.glyph = glyph;
        s.color = color;
        s.color2 = color2;
        s.cornerRadius = cornerRadius;
        return s;
    }
    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

}  // namespace engine::sdl
