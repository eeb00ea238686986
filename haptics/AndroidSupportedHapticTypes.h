/*
 * Gives six eHapticType values as compile-time constants, each under its own enumerator's name, so
 * that code can refer to the supported kinds without creating an object.
 */
#pragma once
// The vibration kinds that Android phones play.
#include "haptics/eHapticType.h"

namespace haptics {

class AndroidSupportedHapticTypes {
public:
    static constexpr eHapticType Failure = eHapticType::Failure;
    static constexpr eHapticType Success = eHapticType::Success;
    static constexpr eHapticType HeavyImpact = eHapticType::HeavyImpact;
    static constexpr eHapticType Warning = eHapticType::Warning;
    static constexpr eHapticType MediumImpact = eHapticType::MediumImpact;
    static constexpr eHapticType SoftImpact = eHapticType::SoftImpact;
};

}  // namespace haptics
