#pragma once
// The desktop's haptics device: each played vibration goes to the wrapper's shake stream, which shakes the camera
// with the kind's pattern when the wrapper's shakeOnEditor is set. While switched off it plays nothing.
#include "engine/Object.h"
#include "haptics/IHapticDevice.h"

namespace haptics {

class HapticWrapperBehaviour;

class CameraShakeHapticDevice final : public IHapticDevice {
public:
    explicit CameraShakeHapticDevice(HapticWrapperBehaviour& wrapper);

    void SetHapticsActive(bool active) override { _active = active; }
    void Haptic(eHapticType type, bool defaultToRegularVibrate, bool alsoRumble, engine::Component* coroutineSupport,
                int controllerID) override;

private:
    engine::Ref<HapticWrapperBehaviour> _wrapper;
    bool _active = false;
};

}  // namespace haptics
