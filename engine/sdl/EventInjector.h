#pragma once
// Puts events into SDL's queue as the window system would, for tests and scripted checks of the event pump.
// An EventPump must be alive (it keeps the queue running); each call answers whether the event was queued.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/Input.h"

namespace engine::sdl {

enum class eWindowSignal { FocusLost, FocusGained, Minimized, Restored, Close, Quit, EnterBackground, EnterForeground };

struct EventInjector {
    static bool Window(eWindowSignal signal);
    // A left-button press, release or motion at a point in window coordinates.
    static bool Mouse(ePointerAction action, glm::vec2 windowPoint);
    // A touch at a point normalized to the window (0..1).
    static bool Finger(ePointerAction action, glm::vec2 normalized, int64_t fingerId);
    // A key pressed on the keyboard; `repeat` marks the presses a held key repeats.
    static bool Key(eKey key, bool repeat = false);
};

}  // namespace engine::sdl
