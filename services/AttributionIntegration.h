#pragma once
#include <string>

#include "engine/World.h"

namespace services {

// Starts the attribution service once per run.
class AttributionIntegration {
public:
    static bool Initialized(engine::World& world);
    // Production environment, informational logging that may be suppressed, sending in the background, and the
    // service's own log lines ignored.
    static void Initialize(engine::World& world, const std::string& appToken);
};

}  // namespace services
