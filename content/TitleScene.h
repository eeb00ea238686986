#pragma once
// The title (home) screen, reached from the pause menu's home button.
#include "engine/World.h"

namespace content {

void RegisterTitleScene(engine::World& world);

}  // namespace content
