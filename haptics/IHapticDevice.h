#pragma once
// What the haptic wrapper needs of the phone's haptics library: a global switch and one vibration of a kind.
// The library itself is not on the desktop: HapticRecorder keeps what was played (tests, headless runs) and
// CameraShakeHapticDevice shows each vibration as a shake of the wrapper's camera.
#include "engine/Component.h"
#include "haptics/eHapticType.h"

namespace haptics {

class IHapticDevice {
public:
    virtual ~IHapticDevice() = default;
    // Switches all vibration on or off; while off, nothing is played.
    virtual void SetHapticsActive(bool active) = 0;
    virtual void Haptic(eHapticType type, bool defaultToRegularVibrate, bool alsoRumble,
                        engine::Component* coroutineSupport, int controllerID) = 0;
};

}  // namespace haptics
