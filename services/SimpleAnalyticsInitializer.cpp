/*
 * Sends the game-start event and then schedules SendComplete, even when sending threw a standard
 * exception.
 */
#include "services/SimpleAnalyticsInitializer.h"

#include <fmt/format.h>

#include <exception>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "services/AnalyticsClient.h"

namespace services {

void SimpleAnalyticsInitializer::Start() {
    try {
        AnalyticsClient::Of(GetWorld()).GameStart();
    } catch (const std::exception& e) {
        GetWorld().GetLog().Error(fmt::format("[{}] Exception:{}", "SimpleAnalyticsInitializer", e.what()));
    }
    // Linked to the game object because the lambda captures this, which must not be used once the
    // component is gone.
    engine::Tweens(GetWorld()).DelayedCall(kSendCompleteDelay, [this] { SendComplete(); }).SetLink(GetGameObject());
}

}  // namespace services
