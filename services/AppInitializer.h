#pragma once
#include "engine/World.h"

namespace services {

// The application's own load-time hook; the game needs nothing set up at that point.
class AppInitializer {
public:
    static void Initialize(engine::World& /*world*/) {}
};

}  // namespace services
