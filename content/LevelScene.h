#pragma once
// The level scenes: one builder turns each row of the theme table into a scene holding the in-game controller
// with everything it is wired to (the camera, the play and HUD canvases, the grid and tile templates, the drag
// surface, the rescue area, the characters, the stage backgrounds, the shark where there is water, the progress
// stones, the pause button and menu, both result panels, the tutorial finger and the tutorial overlays).
#include <string>

#include "content/LevelThemes.h"
#include "engine/World.h"

namespace content {

// The level's frame on the 1080 x 1920 reference screen: the grid, and the rescue area above it.
inline constexpr float kGridCentreX = 540.0f;
inline constexpr float kGridCentreY = 560.0f;
inline constexpr float kGridSide = 900.0f;
inline constexpr float kRescueCentreY = 1390.0f;
inline constexpr float kRescueHeight = 600.0f;

// Registers the scene of `theme` and its templates.
void RegisterLevelScene(engine::World& world, const LevelTheme& theme);
// Registers every shipped level scene.
void RegisterLevelScenes(engine::World& world);

}  // namespace content
