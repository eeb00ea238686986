#pragma once
// Turns the pointer events of the touch surface it sits on into seven streams: four swipe directions, the start
// and end of a touch, and a hold signal repeated every frame while a touch is down. Swipe timing uses the device's
// wall clock, not the game clock.
#include <chrono>
#include <glm/glm.hpp>
#include <memory>

#include "engine/Component.h"
#include "engine/Rx.h"

namespace input {

class SwipeGesture : public engine::ComponentT<SwipeGesture> {
public:
    SwipeGesture() = default;
    // A clone keeps the thresholds and gets streams of its own.
    SwipeGesture(const SwipeGesture& other)
        : ComponentT<SwipeGesture>(other),
          thresholdSeconds(other.thresholdSeconds),
          thresholdDistance(other.thresholdDistance) {}

    // A swipe must end strictly less than this many seconds after it began.
    float thresholdSeconds = 1.0f;
    // The least travel in screen pixels along one axis that counts as a swipe along that axis.
    float thresholdDistance = 10.0f;

    engine::Observable<engine::Unit> OnSwipeLeft() const { return _onSwipeLeft; }
    engine::Observable<engine::Unit> OnSwipeRight() const { return _onSwipeRight; }
    engine::Observable<engine::Unit> OnSwipeDown() const { return _onSwipeDown; }
    engine::Observable<engine::Unit> OnSwipeUp() const { return _onSwipeUp; }
    // Once every frame while a touch is down.
    engine::Observable<engine::Unit> OnHoldTap() const { return _onHoldTap; }
    engine::Observable<engine::Unit> OnStartTap() const { return _onStartTap; }
    engine::Observable<engine::Unit> OnEndTap() const { return _onEndTap; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using Stream = std::shared_ptr<engine::Subject<engine::Unit>>;
    static Stream NewStream() { return std::make_shared<engine::Subject<engine::Unit>>(); }
    void JudgeSwipe(glm::vec2 endPosition);

    Stream _onSwipeLeft = NewStream();
    Stream _onSwipeRight = NewStream();
    Stream _onSwipeDown = NewStream();
    Stream _onSwipeUp = NewStream();
    Stream _onHoldTap = NewStream();
    Stream _onStartTap = NewStream();
    Stream _onEndTap = NewStream();
    glm::vec2 _beginPosition{0.0f};
    std::chrono::system_clock::time_point _beginTime = std::chrono::system_clock::time_point::min();
    // The per-frame relays of the touches down now.
    engine::CompositeDisposable _holdRelays;
    engine::CompositeDisposable _chains;
};

}  // namespace input
