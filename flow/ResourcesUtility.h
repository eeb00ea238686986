#pragma once
// Loads a resource as a task of the engine.
#include <memory>
#include <string>

#include "engine/Task.h"
#include "engine/World.h"

namespace flow {

class ResourcesUtility {
public:
    // The asset of type T at `path`, or null when there is none of that type.
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAsync(engine::World& world, std::string path) {
        auto loaded = co_await world.GetResources().LoadAsync<T>(path);
        const auto* asset = std::any_cast<std::shared_ptr<T>>(&loaded);
        co_return asset ? *asset : std::shared_ptr<T>();
    }
};

}  // namespace flow
