#pragma once
#include <functional>

#include "engine/World.h"

namespace services {

// Stands in for the social service's client: each call is logged in one line and does nothing else. There is
// nothing to wait for, so initialization completes at once.
class SocialClient final : public engine::WorldSystem {
public:
    explicit SocialClient(engine::World& world) : _world(world) {}
    static SocialClient& Of(engine::World& world) { return world.System<SocialClient>(); }

    bool IsInitialized() const { return _initialized; }
    void Init(const std::function<void()>& onInitialized);
    void ActivateApp();

private:
    engine::World& _world;
    bool _initialized = false;
};

}  // namespace services
