/*
 * Logs the calls and answers a consent request synchronously. The listener's action has already
 * run when RequestTrackingAuthorization returns, so it must be set beforehand.
 */
#include "services/SecondaryAnalyticsClient.h"

#include "services/AnalyticsConsentListener.h"

namespace services {

void SecondaryAnalyticsClient::Initialize() {
    _initialized = true;
    _world.GetLog().Info("[SecondaryAnalytics] Initialize");
}

void SecondaryAnalyticsClient::RequestTrackingAuthorization(AnalyticsConsentListener& listener) {
    _world.GetLog().Info("[SecondaryAnalytics] RequestTrackingAuthorization");
    listener.OnTrackingNotDetermined();
}

}  // namespace services
