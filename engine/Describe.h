#pragma once
// Values for Component::Describe: numbers, vectors and colours as they appear in a scene snapshot. Floats keep
// their shortest exact spelling (0.3, not 0.30000001192092896); colours are [r, g, b, a] from 0 to 1.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Sprite.h"

namespace engine::describe {

// A float as the double with the same shortest decimal spelling; non-finite values are null.
nlohmann::json Number(float value);
nlohmann::json Vector(const glm::vec2& v);
nlohmann::json Vector(const glm::vec3& v);
nlohmann::json Color(const glm::vec4& c);
// The sprite's name, else its emoji glyph, else its shape ("RoundedRect"); null without a sprite.
nlohmann::json SpriteName(const std::shared_ptr<Sprite>& sprite);

}  // namespace engine::describe
