#pragma once
#include "engine/World.h"
#include "services/AnalyticsConsentListener.h"

namespace services {

// Starts the secondary analytics service once per run; on iOS only after the app-tracking consent has been
// answered, whatever the answer.
class AnalyticsIntegration {
public:
    static bool Initialized(engine::World& world);
    static void Initialize(engine::World& world);
    static void InternalInitialize(engine::World& world);
    // The one consent listener of the world.
    static AnalyticsConsentListener& AttListener(engine::World& world);
};

}  // namespace services
