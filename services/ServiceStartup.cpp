/*
 * Runs AppInitializer and then AnalyticsInitializer, with a flag in a world system that turns
 * repeated calls away.
 */
#include "services/ServiceStartup.h"

#include "services/AnalyticsInitializer.h"
#include "services/AppInitializer.h"

namespace services {

namespace {

struct StartupState final : engine::WorldSystem {
    explicit StartupState(engine::World&) {}
    bool ran = false;
};

}  // namespace

void RunOnApplicationLoaded(engine::World& world) {
    StartupState& state = world.System<StartupState>();
    if (state.ran) return;
    // Set before the hooks run, so a nested call returns at once and a hook that throws is not run
    // again.
    state.ran = true;
    AppInitializer::Initialize(world);
    AnalyticsInitializer::Initialize(world);
}

}  // namespace services
