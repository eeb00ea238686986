#pragma once
// When a window loop may sleep: after two frames in a row that showed nothing new, while the world has nothing
// due (World::IdleFor), the loop waits for the next event or for what is due, whichever comes first. The time
// slept is handed to the world in one step of its own before the next frame's input, so that the frame which
// takes the input has an ordinary delta and game time keeps up with the clock. Backend-internal.
#include <algorithm>

namespace engine::sdl {

class IdleWait {
public:
    static constexpr double kFramePeriod = 1.0 / 60.0;
    // The longest sleep: a stop request (a signal) is seen within it.
    static constexpr double kLongestWait = 0.5;

    // After a frame: `pictureChanged` whether it showed a new picture, `idleFor` what World::IdleFor answered.
    // Answers the seconds to wait for an event before the next frame, 0 to go on as usual; at most `longest`
    // (a host that paces the loop and sees signals itself may wait for as long as nothing is due).
    double AfterFrame(bool pictureChanged, double idleFor, double longest = kLongestWait) {
        if (pictureChanged) {
            _quietFrames = 0;
            return 0;
        }
        if (_quietFrames < 2) ++_quietFrames;
        // A frame that changed something the picture does not show yet may show it in the next one.
        if (_quietFrames < 2 || idleFor < kFramePeriod) return 0;
        return std::min(idleFor, longest);
    }

    // The game time to step on waking, `slept` seconds after the last frame began: all but one frame period,
    // which the next frame takes as its delta.
    static double CatchUp(double slept) { return std::max(slept - kFramePeriod, 0.0); }

private:
    int _quietFrames = 0;
};

}  // namespace engine::sdl
