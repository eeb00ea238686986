/*
 * Activation goes out directly when the client is up, otherwise from the callback handed to Init,
 * which holds the world by reference.
 */
#include "services/SocialIntegration.h"

#include "services/SocialClient.h"

namespace services {

bool SocialIntegration::Initialized(engine::World& world) { return SocialClient::Of(world).IsInitialized(); }

void SocialIntegration::Initialize(engine::World& world) {
    SocialClient& social = SocialClient::Of(world);
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init([&world] { OnSocialInitialized(world); });
}

void SocialIntegration::OnSocialInitialized(engine::World& world) {
    // Checked again, so a start that did not succeed reports nothing.
    if (Initialized(world)) SocialClient::Of(world).ActivateApp();
}

}  // namespace services
