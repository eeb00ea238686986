/*
 * Appends each request received while active to the played list, so the list keeps call order
 * until Clear empties it.
 */
#include "haptics/HapticRecorder.h"

namespace haptics {

void HapticRecorder::Haptic(eHapticType type, bool defaultToRegularVibrate, bool alsoRumble,
                            engine::Component* coroutineSupport, int controllerID) {
    if (!_active) return;
    _played.push_back({type, defaultToRegularVibrate, alsoRumble, coroutineSupport, controllerID, _time->GameTime(),
                       _time->FrameCount()});
}

}  // namespace haptics
