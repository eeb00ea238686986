#pragma once
#include "engine/Component.h"

namespace services {

// Sends the game-start event when its scene starts; a failure is logged and start-up goes on.
class SimpleAnalyticsInitializer : public engine::ComponentT<SimpleAnalyticsInitializer> {
public:
    static constexpr float kSendCompleteDelay = 10.0f;

    // Runs ten seconds after the start; the game reports nothing at that point.
    void SendComplete() {}

protected:
    void Start() override;
};

}  // namespace services
