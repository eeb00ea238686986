/*
 * Packs a vibration request into a HapticInfo and publishes it through the wrapper, whose
 * subscription made in Awake decides whether the camera moves.
 */
#include "haptics/CameraShakeHapticDevice.h"

#include "haptics/HapticWrapperBehaviour.h"

namespace haptics {

CameraShakeHapticDevice::CameraShakeHapticDevice(HapticWrapperBehaviour& wrapper) : _wrapper(wrapper) {}

void CameraShakeHapticDevice::Haptic(eHapticType type, bool defaultToRegularVibrate, bool alsoRumble,
                                     engine::Component* coroutineSupport, int controllerID) {
    HapticWrapperBehaviour* wrapper = _wrapper.Get();
    // The wrapper is looked up on each call, and without one the request is dropped.
    if (!_active || !wrapper) return;
    wrapper->RequestDebugShake(HapticInfo(type, defaultToRegularVibrate, alsoRumble, coroutineSupport, controllerID));
}

}  // namespace haptics
