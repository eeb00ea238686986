/*
 * Factories that fill in a shared sprite description and leave members they do not set at their
 * defaults.
 */
#include "engine/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Emoji(std::string glyph, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->kind = eSpriteKind::Emoji;
    // An empty name falls back to the glyph, copied before the glyph is moved.
    s->name = name.empty() ? glyph : std::move(name);
    s->glyph = std::move(glyph);
    return s;
}

std::shared_ptr<Sprite> Sprite::Shape(eSpriteKind kind, glm::vec4 color, glm::vec4 color2) {
    auto s = std::make_shared<Sprite>();
    s->kind = kind;
    s->color = color;
    s->color2 = color2;
    return s;
}

}  // namespace engine
