#pragma once
// Sums of saved counters (levels, stages, tokens, experience, tries) stop at the largest value of their type
// instead of overflowing: a hostile or far-grown save never wraps a level round to a negative one.
#include <concepts>
#include <limits>

namespace common {

template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace common
