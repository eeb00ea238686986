#pragma once
#include "engine/World.h"

namespace services {

// The load-time hooks, run once per world however often this is called. The application calls it right after
// its first scene has loaded.
void RunOnApplicationLoaded(engine::World& world);

}  // namespace services
