#pragma once
// The vibration kinds of the phone's haptics library.
#include <cstdint>

namespace haptics {

enum class eHapticType : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

}  // namespace haptics
