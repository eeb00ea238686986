#pragma once
#include "engine/World.h"

namespace services {

// The start-up of the ad-mediation, attribution, social and secondary analytics services, once per run when the
// application has loaded (after its first scene, so that the services' objects have a scene to live in).
class AnalyticsInitializer {
public:
    // The stored preference that keeps the ad-mediation user id across runs.
    static constexpr const char* AdUserIdKey = "AdMediationUserId";

    static void Initialize(engine::World& world);
};

}  // namespace services
