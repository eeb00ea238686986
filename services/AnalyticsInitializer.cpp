/*
 * Starts the services one after another against the same world and feeds them their settings. The
 * ad client gets its key and user id before InitializeSdk, and a null settings object skips only
 * the call that needs it.
 */
#include "services/AnalyticsInitializer.h"

#include <string>

#include "services/AdMediationClient.h"
#include "services/AdMediationSettings.h"
#include "services/AnalyticsIntegration.h"
#include "services/AttributionIntegration.h"
#include "services/AttributionSettings.h"
#include "services/SocialIntegration.h"

namespace services {

void AnalyticsInitializer::Initialize(engine::World& world) {
    SocialIntegration::Initialize(world);

    AdMediationClient& ads = AdMediationClient::Of(world);
    ads.ShowMediationDebugger();
    // A missing settings asset has already said so in the log; the services that do not need it still start.
    if (auto settings = AdMediationSettings::Get(world)) ads.SetSdkKey(settings->SdkKey());

    engine::Preferences& preferences = world.GetPreferences();
    std::string userId = preferences.GetString(AdUserIdKey);
    // An empty string means no id is stored yet, so the device id is taken and saved at once.
    // Later runs reuse the stored id, even if DeviceId then returns something else.
    if (userId.empty()) {
        userId = world.DeviceId();
        preferences.SetString(AdUserIdKey, userId);
        preferences.Save();
    }
    ads.SetUserId(userId);
    ads.InitializeSdk();

    if (auto settings = AttributionSettings::Get(world))
        AttributionIntegration::Initialize(world, settings->AppToken().AndroidValue());
    AnalyticsIntegration::Initialize(world);
}

}  // namespace services
