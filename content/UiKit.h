#pragma once
// Small builders for the game's screens: canvases, panels, labels, pictures and buttons placed on the 1080 x 1920
// reference screen by anchor and offset.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace content::uikit {

// Anchors (0..1 of the parent), offset from that anchor and size, in reference pixels.
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

engine::GameObject& Canvas(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Transform* parent = nullptr);
// An element under `parent` at `place`.
engine::GameObject& Element(engine::World& world, const std::string& name, engine::Transform& parent, Place place);
// An element that fills its parent.
engine::GameObject& Fill(engine::World& world, const std::string& name, engine::Transform& parent);
engine::Image& Panel(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                     glm::vec4 color, float cornerRadius = 0.2f);
engine::Image& Gradient(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec4 top,
                        glm::vec4 bottom);
engine::Image& Picture(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                       const std::string& emoji);
engine::Text& Label(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                    const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1.0f), bool bold = false,
                    engine::eTextAlign alignment = engine::eTextAlign::Center);
// A rounded button with a caption (and an emoji picture before it when given).
engine::Button& Button(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                       glm::vec4 color, const std::string& caption, float fontSize, const std::string& emoji = {});

}  // namespace content::uikit
