#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace services {

// The ad-mediation SDK key, provisioned by whoever builds the application.
class AdMediationSettings {
public:
    static constexpr const char* AssetPath = "Settings/AdMediationSettings";

    explicit AdMediationSettings(std::string sdkKey) : _sdkKey(std::move(sdkKey)) {}

    const std::string& SdkKey() const { return _sdkKey; }

    // Raises std::invalid_argument with the reason when the text is not a valid settings asset.
    static AdMediationSettings Parse(std::string_view json);
    // Null when the asset is missing or malformed, which is logged in one line.
    static std::shared_ptr<AdMediationSettings> LoadResource(engine::Resources& resources, const std::string& path);
    // The world's copy, loaded on first use and kept for the run; null when it could not be loaded.
    static std::shared_ptr<AdMediationSettings> Get(engine::World& world);

private:
    std::string _sdkKey;
};

}  // namespace services
