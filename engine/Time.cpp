/*
 * Advances scaled and unscaled time by one frame; a negative delta counts as zero.
 */
#include "engine/Time.h"

namespace engine {

void Time::Advance(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    _unscaledDeltaTime = unscaledDelta;
    _deltaTime = unscaledDelta * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _time += _deltaTime;
    ++_frameCount;
}

}  // namespace engine
