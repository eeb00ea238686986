#pragma once
// Frame time: scaled game time, unscaled time, frame count, and an injectable wall clock.
// The frame loop advances it by a delta it is given, so tests and headless runs are deterministic.
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>

namespace engine {

class Time {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    // A wait that no clock ends.
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    double DeltaTime() const { return _deltaTime; }
    double UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Game time since start: the sum of scaled deltas.
    double GameTime() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    double TimeScale() const { return _timeScale; }
    void SetTimeScale(double scale) { _timeScale = scale < 0 ? 0 : scale; }
    int64_t FrameCount() const { return _frameCount; }
    // The unscaled seconds that `gameSeconds` of game time take at the current time scale (kForever while time
    // stands still, 0 for what is due already).
    double UnscaledSeconds(double gameSeconds) const {
        if (gameSeconds <= 0) return 0;
        return _timeScale > 0 ? gameSeconds / _timeScale : kForever;
    }

    // The device's local wall clock (swipe timing). Defaults to the system clock.
    std::chrono::system_clock::time_point Now() const {
        return _wallClock ? _wallClock() : std::chrono::system_clock::now();
    }
    void SetWallClock(WallClock clock) { _wallClock = std::move(clock); }

    // Called by the world at the start of each frame.
    void Advance(double unscaledDelta);

private:
    double _deltaTime = 0;
    double _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    double _timeScale = 1;
    int64_t _frameCount = 0;
    WallClock _wallClock;
};

// A wall clock that tests move by hand.
class ManualClock {
public:
    std::chrono::system_clock::time_point now{std::chrono::system_clock::time_point{} +
                                              std::chrono::hours(24 * 365 * 50)};
    void Advance(double seconds) {
        now += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    }
    Time::WallClock AsWallClock() {
        return [this] { return now; };
    }
};

}  // namespace engine
