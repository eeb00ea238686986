/*
 * Creates the service's scene object and initializes the secondary client, keeping the flag and
 * the consent listener in a world system. On iOS InternalInitialize runs from the listener's
 * action; on other platforms Initialize calls it directly.
 */
#include "services/AnalyticsIntegration.h"

#include "services/SecondaryAnalyticsClient.h"

namespace services {

namespace {

// What the integration keeps for the run.
struct AnalyticsIntegrationState final : engine::WorldSystem {
    explicit AnalyticsIntegrationState(engine::World&) {}
    AnalyticsConsentListener attListener;
    bool initialized = false;
};

AnalyticsIntegrationState& State(engine::World& world) { return world.System<AnalyticsIntegrationState>(); }

}  // namespace

bool AnalyticsIntegration::Initialized(engine::World& world) { return State(world).initialized; }

AnalyticsConsentListener& AnalyticsIntegration::AttListener(engine::World& world) { return State(world).attListener; }

void AnalyticsIntegration::Initialize(engine::World& world) {
    if (Initialized(world)) return;
    world.CreateGameObject("SecondaryAnalyticsService").AddComponent<SecondaryAnalyticsServiceBehaviour>();
    if (world.PlatformName() == "iOS") {
        AnalyticsConsentListener& listener = AttListener(world);
        // The action must be set before the request, because the client answers inside
        // RequestTrackingAuthorization and the listener drops an answer while it holds no action.
        listener.WhenInitialized([&world] { InternalInitialize(world); });
        SecondaryAnalyticsClient::Of(world).RequestTrackingAuthorization(listener);
        return;
    }
    InternalInitialize(world);
}

void AnalyticsIntegration::InternalInitialize(engine::World& world) {
    SecondaryAnalyticsClient::Of(world).Initialize();
    // Set here and not in Initialize, so on iOS the flag turns true only with the consent answer.
    State(world).initialized = true;
}

}  // namespace services
