#pragma once
// The physics layers the game's scenes put objects on, by the names scenes and rays use. A world knows them
// once Register has run: the game does it at start, tests that build game scenes do it in their fixtures.
#include "engine/World.h"

struct PhysicsLayers {
    static constexpr int GrabItem = 6;
    static constexpr int ItemBackgroundGrid = 7;
    static constexpr int Ground = 8;
    static constexpr int ThrowItem = 9;

    // Names the layers above in `world`; running it again changes nothing.
    static void Register(engine::World& world);
};
