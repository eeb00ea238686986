#pragma once
#include "engine/World.h"

namespace services {

// Starts the social service and reports the app's activation to it.
class SocialIntegration {
public:
    static bool Initialized(engine::World& world);
    // Reports an activation at once when the service is already up, otherwise once it has come up.
    static void Initialize(engine::World& world);
    static void OnSocialInitialized(engine::World& world);
    // The service asks for this only on platforms with a tracking-consent prompt; nothing is needed here.
    static void SetAdvertiserTrackingEnabled() {}
};

}  // namespace services
