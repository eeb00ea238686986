#pragma once
// The persistent "System" scene (flow manager, save manager, effects, sound, resident labels) and the two
// templates the screen chain places: the in-game view "InGameFlow" and the result overlay "[SceneOverlay]Result".
#include "engine/World.h"

namespace content {

// Where the effect camera looks: far from every level, so that level cameras never see the confetti.
inline constexpr float kEffectsHeight = 5000.0f;

void RegisterSystemScene(engine::World& world);

}  // namespace content
