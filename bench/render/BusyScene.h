#pragma once
// A busy portrait scene for the drawing benchmarks: a gradient sky, ten characters with their balloons, a 6 x 6
// grid of item tiles, a dozen text labels and a 300-piece confetti burst that starts over every two seconds.
#include "engine/World.h"

namespace renderbench {

// Registers and loads the scene "Busy" in `world`.
void LoadBusyScene(engine::World& world);

}  // namespace renderbench
