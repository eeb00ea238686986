/*
 * Ties the four fixed layer numbers to their names in the world's layer table, for lookups by
 * name.
 */
#include "common/PhysicsLayers.h"

#include "engine/Layers.h"

void PhysicsLayers::Register(engine::World& world) {
    engine::Layers& layers = engine::Layers::Of(world);
    layers.Name(GrabItem, "GrabItem");
    layers.Name(ItemBackgroundGrid, "ItemBackgroundGrid");
    layers.Name(Ground, "Ground");
    layers.Name(ThrowItem, "ThrowItem");
}
