/*
 * Reads the ad-mediation key from a JSON settings asset. Get goes through the world's
 * SettingsAssetCache, which asks the resources for AssetPath once, while LoadResource has
 * settings_json::Load call Parse and turn its std::invalid_argument into a logged null.
 */
#include "services/AdMediationSettings.h"

#include "services/SettingsAssetCache.h"
#include "services/SettingsJson.h"

namespace services {

AdMediationSettings AdMediationSettings::Parse(std::string_view json) {
    return AdMediationSettings(settings_json::RequireString(settings_json::ParseObject(json), "_sdkKey"));
}

std::shared_ptr<AdMediationSettings> AdMediationSettings::LoadResource(engine::Resources& resources,
                                                                       const std::string& path) {
    return settings_json::Load<AdMediationSettings>(resources, path, "AdMediationSettings");
}

std::shared_ptr<AdMediationSettings> AdMediationSettings::Get(engine::World& world) {
    return world.System<SettingsAssetCache<AdMediationSettings>>().Get();
}

}  // namespace services
