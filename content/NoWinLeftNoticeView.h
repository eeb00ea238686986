#pragma once
// The "no win left" card of a level scene: laid over the grid it speaks of, with the retry button.
#include <glm/glm.hpp>

#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/NoWinLeftNotice.h"

namespace content {

// Builds the card, hidden, under the scene's HUD; gridCentre and gridSide place it over the grid (reference
// pixels from the bottom left).
ui::NoWinLeftNotice& BuildNoWinLeftNotice(engine::World& world, engine::Transform& hud, glm::vec2 gridCentre,
                                          float gridSide);

}  // namespace content
