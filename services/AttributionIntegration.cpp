/*
 * Builds the production configuration and passes it to AttributionClient after adding the
 * service's scene object. The client's started flag is the only record of a start, so a repeated
 * call returns before it creates a second object.
 */
#include "services/AttributionIntegration.h"

#include "services/AttributionClient.h"

namespace services {

bool AttributionIntegration::Initialized(engine::World& world) { return AttributionClient::Of(world).IsStarted(); }

void AttributionIntegration::Initialize(engine::World& world, const std::string& appToken) {
    if (Initialized(world)) return;
    AttributionConfig config;
    config.appToken = appToken;
    config.environment = eAttributionEnvironment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = eAttributionLogLevel::Info;
    config.sendInBackground = true;
    config.logDelegate = [](const std::string&) {};
    world.CreateGameObject("AttributionService").AddComponent<AttributionServiceBehaviour>();
    AttributionClient::Of(world).Start(config);
}

}  // namespace services
