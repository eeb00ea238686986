#pragma once
#include "engine/Component.h"
#include "engine/World.h"

namespace services {

class AnalyticsConsentListener;

// The scene object that carries the secondary analytics service.
class SecondaryAnalyticsServiceBehaviour : public engine::ComponentT<SecondaryAnalyticsServiceBehaviour> {};

// Stands in for the secondary analytics service's client: each call is logged in one line and does nothing else.
class SecondaryAnalyticsClient final : public engine::WorldSystem {
public:
    explicit SecondaryAnalyticsClient(engine::World& world) : _world(world) {}
    static SecondaryAnalyticsClient& Of(engine::World& world) { return world.System<SecondaryAnalyticsClient>(); }

    void Initialize();
    // Asks the operating system for app-tracking consent; no system asks the player here, so the answer is
    // "not determined", given at once.
    void RequestTrackingAuthorization(AnalyticsConsentListener& listener);
    bool IsInitialized() const { return _initialized; }

private:
    engine::World& _world;
    bool _initialized = false;
};

}  // namespace services
