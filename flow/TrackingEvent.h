#pragma once
// Analytics event kinds of the level steps, and the level key their events carry.
#include <cstdint>
#include <string>

namespace flow {

enum class TrackingEventType : int32_t {
    Undefined = 0,
    LevelStarted = 1,
    LevelComplete = 2,
    LevelFailed = 3,
};

class TrackingEvent {
public:
    // The level number zero-padded to at least three digits ("007", "1234", "-007").
    static std::string GetLevelKey(int level);
};

}  // namespace flow
