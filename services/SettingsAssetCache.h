#pragma once
#include <memory>

#include "engine/World.h"

namespace services {

// Holds a settings asset for the rest of the run, once loaded from its fixed path. A missing asset is looked
// for once, so its log line appears once.
template <class T>
class SettingsAssetCache final : public engine::WorldSystem {
public:
    explicit SettingsAssetCache(engine::World& world) : _world(world) {}

    std::shared_ptr<T> Get() {
        if (!_tried) {
            _tried = true;
            _asset = _world.GetResources().Load<T>(T::AssetPath);
        }
        return _asset;
    }

private:
    engine::World& _world;
    std::shared_ptr<T> _asset;
    bool _tried = false;
};

}  // namespace services
