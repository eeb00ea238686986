#pragma once
// The harbour level scene ("HarbourLevel"): people adrift wait on the water for the boats and gear the player
// merges on the grid below them. It holds the in-game controller with everything the controller is wired to:
// the camera, the play and HUD canvases, the grid and tile templates, the drag surface, the rescue area, the
// characters, the stage backgrounds, the shark, the progress stones, the pause button and menu, both result
// panels and the tutorial finger.
#include "engine/World.h"

namespace content {

inline constexpr const char* kHarbourLevelSceneName = "HarbourLevel";

void RegisterHarbourLevelScene(engine::World& world);

}  // namespace content
