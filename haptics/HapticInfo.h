#pragma once
// One vibration request: its kind, the options handed to the haptics library unchanged and, for a continuous
// request, how long its pulse train lasts.
#include "engine/Component.h"
#include "engine/Object.h"
#include "haptics/eHapticType.h"

namespace haptics {

class HapticInfo {
public:
    explicit HapticInfo(eHapticType type, bool defaultToRegularVibrate = false, bool alsoRumble = false,
                        engine::Component* coroutineSupport = nullptr, int controllerID = -1)
        : Type(type),
          DefaultToRegularVibrate(defaultToRegularVibrate),
          AlsoRumble(alsoRumble),
          CoroutineSupport(coroutineSupport),
          ControllerID(controllerID) {}

    // Makes this a continuous request; intensity and sharpness travel with it but never reach the library.
    HapticInfo& SetContinues(float intensity, float sharpness, float duration) {
        Duration = duration;
        Intensity = intensity;
        Sharpness = sharpness;
        Continues = true;
        return *this;
    }

    eHapticType Type;
    bool DefaultToRegularVibrate;
    bool AlsoRumble;
    engine::Ref<engine::Component> CoroutineSupport;
    int ControllerID;
    bool Continues = false;
    // Seconds of a continuous request.
    float Duration = 0;
    float Intensity = 0;
    float Sharpness = 0;
};

}  // namespace haptics
