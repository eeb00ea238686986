#pragma once
// A haptics device that keeps every vibration it played, stamped with the frame's game time, for tests and
// headless runs. While switched off it plays, and so keeps, nothing.
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"
#include "haptics/IHapticDevice.h"

namespace haptics {

struct PlayedHaptic {
    eHapticType type;
    bool defaultToRegularVibrate;
    bool alsoRumble;
    engine::Ref<engine::Component> coroutineSupport;
    int controllerID;
    double gameTime;
    int64_t frame;
};

class HapticRecorder final : public IHapticDevice {
public:
    explicit HapticRecorder(const engine::Time& time) : _time(&time) {}

    void SetHapticsActive(bool active) override { _active = active; }
    void Haptic(eHapticType type, bool defaultToRegularVibrate, bool alsoRumble, engine::Component* coroutineSupport,
                int controllerID) override;

    bool IsActive() const { return _active; }
    const std::vector<PlayedHaptic>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    const engine::Time* _time;
    bool _active = false;
    std::vector<PlayedHaptic> _played;
};

}  // namespace haptics
