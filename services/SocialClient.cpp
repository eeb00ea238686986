/*
 * Logs the calls and completes Init on the spot. The flag is set before the callback runs, so the
 * callback already sees IsInitialized as true; an empty callback is skipped.
 */
#include "services/SocialClient.h"

namespace services {

void SocialClient::Init(const std::function<void()>& onInitialized) {
    _world.GetLog().Info("[Social] Init");
    _initialized = true;
    if (onInitialized) onInitialized();
}

void SocialClient::ActivateApp() { _world.GetLog().Info("[Social] ActivateApp"); }

}  // namespace services
