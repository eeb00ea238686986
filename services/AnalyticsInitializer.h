#pragma once
#include "engine/World.h"

namespace services {

// The start-up of the social, ad-mediation, attribution and secondary analytics services, in that order, once per
// run when the application has loaded.
class AnalyticsInitializer {
public:
    // The stored preference that keeps the ad-mediation user id across runs.
    static constexpr const char* AdUserIdKey = "AdMediationUserId";

    static void Initialize(engine::World& world);
};

}  // namespace services
