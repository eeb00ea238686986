#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/World.h"

namespace services {

enum class eAttributionEnvironment { Sandbox, Production };
enum class eAttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

// How the attribution service is started.
struct AttributionConfig {
    std::string appToken;
    eAttributionEnvironment environment = eAttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    eAttributionLogLevel logLevel = eAttributionLogLevel::Info;
    bool sendInBackground = false;
    std::function<void(const std::string&)> logDelegate;
};

// The scene object that carries the attribution service.
class AttributionServiceBehaviour : public engine::ComponentT<AttributionServiceBehaviour> {};

// Stands in for the attribution service's client: the start is logged in one line and does nothing else.
// The app token is a credential, so only its length is logged.
class AttributionClient final : public engine::WorldSystem {
public:
    explicit AttributionClient(engine::World& world) : _world(world) {}
    static AttributionClient& Of(engine::World& world) { return world.System<AttributionClient>(); }

    void Start(const AttributionConfig& config);
    bool IsStarted() const { return _started; }
    const AttributionConfig& Config() const { return _config; }

private:
    engine::World& _world;
    AttributionConfig _config;
    bool _started = false;
};

}  // namespace services
