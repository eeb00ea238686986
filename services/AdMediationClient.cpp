/*
 * Keeps the SDK key, the user id and the initialized flag in memory and logs each call. The
 * setters and InitializeSdk do not depend on each other here, so their order is up to the caller.
 */
#include "services/AdMediationClient.h"

#include <fmt/format.h>

namespace services {

void AdMediationClient::ShowMediationDebugger() { _world.GetLog().Info("[AdMediation] ShowMediationDebugger"); }

void AdMediationClient::SetSdkKey(const std::string& sdkKey) {
    _sdkKey = sdkKey;
    _world.GetLog().Info(fmt::format("[AdMediation] SetSdkKey ({} characters)", sdkKey.size()));
}

void AdMediationClient::SetUserId(const std::string& userId) {
    _userId = userId;
    _world.GetLog().Info("[AdMediation] SetUserId " + userId);
}

void AdMediationClient::InitializeSdk() {
    _initialized = true;
    _world.GetLog().Info("[AdMediation] InitializeSdk");
}

}  // namespace services
