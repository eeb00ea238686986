#pragma once
// Makes vibration visible on the desktop: a vibration pattern, a list of (milliseconds, amplitude 0..255) steps,
// becomes a sequence of position shakes of the extra parent object that the haptic wrapper puts above its camera.
// The tables hold the durations and amplitudes the phone's haptics library plays for each kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Tween.h"
#include "haptics/HapticInfo.h"
#include "haptics/eHapticType.h"

namespace haptics {

class HapticWrapperBehaviour;

// The two tables of one pattern; both missing for a kind that has none.
struct HapticPattern {
    const std::vector<int64_t>* durations = nullptr;
    const std::vector<int32_t>* amplitudes = nullptr;
};

class HapticWrapperDebugCameraShaker {
public:
    // Step i waits or shakes for durations[i] milliseconds with amplitudes[i]; an amplitude of 0 is a pause.
    inline static const std::vector<int64_t> RigidImpactPattern{0, 20};
    inline static const std::vector<int32_t> RigidImpactPatternAmplitude{0, 255};
    inline static const std::vector<int64_t> SoftImpactPattern{0, 80};
    inline static const std::vector<int32_t> SoftImpactPatternAmplitude{0, 40};
    inline static const std::vector<int64_t> LightImpactPattern{0, 20};
    inline static const std::vector<int32_t> LightImpactPatternAmplitude{0, 40};
    inline static const std::vector<int64_t> MediumImpactPattern{0, 40};
    inline static const std::vector<int32_t> MediumImpactPatternAmplitude{0, 120};
    inline static const std::vector<int64_t> HeavyImpactPattern{0, 80};
    inline static const std::vector<int32_t> HeavyImpactPatternAmplitude{0, 255};
    inline static const std::vector<int64_t> SuccessPattern{0, 20, 20, 80};
    inline static const std::vector<int32_t> SuccessPatternAmplitude{0, 40, 0, 255};
    inline static const std::vector<int64_t> WarningPattern{0, 80, 20, 40};
    inline static const std::vector<int32_t> WarningPatternAmplitude{0, 255, 0, 120};
    inline static const std::vector<int64_t> FailurePattern{0, 40, 20, 40, 20, 80, 20, 20};
    inline static const std::vector<int32_t> FailurePatternAmplitude{0, 120, 0, 120, 0, 255, 0, 40};

    HapticWrapperDebugCameraShaker() = default;
    // A copy (the wrapper's clone) shares no running shakes.
    HapticWrapperDebugCameraShaker(const HapticWrapperDebugCameraShaker&) : HapticWrapperDebugCameraShaker() {}
    HapticWrapperDebugCameraShaker& operator=(const HapticWrapperDebugCameraShaker&) = delete;

    // The pattern named after the kind. Selection, the lightest tick, borrows the light impact; None has none.
    static HapticPattern PatternFor(eHapticType type);

    // Shakes the wrapper's camera with the pattern of the request's kind.
    void Haptic(HapticWrapperBehaviour* wrapper, const HapticInfo& info);
    // One step: a shake of `duration` ms at `amplitude`, or a pause when the amplitude is 0.
    engine::Sequence DoShake(HapticWrapperBehaviour* wrapper, int64_t duration, int32_t amplitude);
    // Plays the pattern at once and answers its sequence; does nothing (an empty handle) without a wrapper, without
    // its shaker object or when the tables are missing or of different sizes.
    engine::Sequence DoShake(HapticWrapperBehaviour* wrapper, const std::vector<int64_t>* durations,
                             const std::vector<int32_t>* amplitudes);

private:
    std::vector<int64_t> _durationTempOneParamArray = std::vector<int64_t>(1);
    std::vector<int32_t> _amplitudeTempOneParamArray = std::vector<int32_t>(1);
    // Shakes still running on the shaker object; the last one to end puts the object back at rest.
    std::shared_ptr<std::vector<engine::Sequence>> _playing = std::make_shared<std::vector<engine::Sequence>>();
};

}  // namespace haptics
