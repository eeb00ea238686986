#pragma once
#include <string>

#include "engine/World.h"

namespace services {

// Stands in for the ad-mediation service's client: each call is logged in one line and does nothing else.
// The SDK key is a secret, so only its length is logged.
class AdMediationClient final : public engine::WorldSystem {
public:
    explicit AdMediationClient(engine::World& world) : _world(world) {}
    static AdMediationClient& Of(engine::World& world) { return world.System<AdMediationClient>(); }

    void ShowMediationDebugger();
    void SetSdkKey(const std::string& sdkKey);
    void SetUserId(const std::string& userId);
    void InitializeSdk();

    bool HasSdkKey() const { return !_sdkKey.empty(); }
    const std::string& UserId() const { return _userId; }
    bool IsInitialized() const { return _initialized; }

private:
    engine::World& _world;
    std::string _sdkKey;
    std::string _userId;
    bool _initialized = false;
};

}  // namespace services
