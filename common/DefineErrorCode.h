#pragma once
// Result codes of the file loaders (config/GenericLoader.h).
#include <cstdint>

namespace Define::ErrorCode {

inline constexpr int32_t NoError = 0;
inline constexpr int32_t TargetNotFound = 1000;
inline constexpr int32_t ExceptionDetect = 2000;

}  // namespace Define::ErrorCode
