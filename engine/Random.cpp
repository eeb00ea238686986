/*
 * Draws integers and floats straight from the 64-bit engine, so the same seed and the same calls
 * give the same values.
 */
#include "engine/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unbiased draw by rejection, independent of the standard library's distribution details.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // limit is a multiple of span, which makes each remainder equally likely: with span 10, draws
    // from 18446744073709551610 up are thrown away.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = _engine();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // The shift keeps 53 bits, which a double holds exactly; the divisor is the largest such
    // value, so unit can reach 1.
    const double unit = static_cast<double>(_engine() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace engine
