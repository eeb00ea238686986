/*
 * Reads the attribution tokens from a JSON settings asset that nests one string per platform in an
 * object. LoadResource runs Parse through settings_json::Load, and Get keeps the outcome in a
 * cache held by the world.
 */
#include "services/AttributionSettings.h"

#include "services/SettingsAssetCache.h"
#include "services/SettingsJson.h"

namespace services {

AttributionSettings AttributionSettings::Parse(std::string_view json) {
    const auto object = settings_json::ParseObject(json);
    // Checked before the member is used, because operator[] on a const JSON object requires the
    // key to exist. A plain string under "_appToken" is rejected here, while a missing "_iosValue"
    // is reported below as /_appToken/_iosValue.
    if (!object.contains("_appToken") || !object["_appToken"].is_object())
        throw std::invalid_argument("/_appToken: \"_appToken\" must be an object");
    const auto& token = object["_appToken"];
    return AttributionSettings(
        PlatformDependString(settings_json::RequireString(token, "_iosValue", "/_appToken"),
                             settings_json::RequireString(token, "_androidValue", "/_appToken")));
}

std::shared_ptr<AttributionSettings> AttributionSettings::LoadResource(engine::Resources& resources,
                                                                       const std::string& path) {
    return settings_json::Load<AttributionSettings>(resources, path, "AttributionSettings");
}

std::shared_ptr<AttributionSettings> AttributionSettings::Get(engine::World& world) {
    return world.System<SettingsAssetCache<AttributionSettings>>().Get();
}

}  // namespace services
