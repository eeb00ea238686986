#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "services/PlatformDependString.h"

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace services {

// The attribution service's app token per platform, provisioned by whoever builds the application.
class AttributionSettings {
public:
    static constexpr const char* AssetPath = "Settings/AttributionSettings";

    explicit AttributionSettings(PlatformDependString appToken) : _appToken(std::move(appToken)) {}

    const PlatformDependString& AppToken() const { return _appToken; }

    // Raises std::invalid_argument with the reason when the text is not a valid settings asset.
    static AttributionSettings Parse(std::string_view json);
    // Null when the asset is missing or malformed, which is logged in one line.
    static std::shared_ptr<AttributionSettings> LoadResource(engine::Resources& resources, const std::string& path);
    // The world's copy, loaded on first use and kept for the run; null when it could not be loaded.
    static std::shared_ptr<AttributionSettings> Get(engine::World& world);

private:
    PlatformDependString _appToken;
};

}  // namespace services
