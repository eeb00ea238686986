#include "input/SwipeGesture.h"

#include <cmath>
#include <limits>
#include <utility>

#include "common/CommonUtility.h"
#include "engine/PointerEvents.h"
#include "engine/RxFrame.h"
#include "engine/World.h"

namespace input {

namespace {

using Clock = std::chrono::system_clock;

// Seconds from `from` to `to`. Before any drag began, `from` is the earliest representable time, which lies
// further back than the clock's tick count can span; such an interval counts as endless.
double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    Clock::rep ticks = 0;
    if (__builtin_sub_overflow(to.time_since_epoch().count(), from.time_since_epoch().count(), &ticks))
        return to > from ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(Clock::duration(ticks)).count();
}

}  // namespace

void SwipeGesture::Start() {
    using engine::PointerEventData;
    auto* source = CommonUtility::AddComponentIfNotAttached<engine::PointerEventSource>(this);
    engine::GameObject& self = GetGameObject();
    const engine::Ref<engine::GameObject> selfRef = self;
    // Swipes and taps end with the first deactivation and are not wired again; the hold chain lasts until the
    // object is destroyed.
    const auto untilDisabled = [&](engine::Subscription s) { _chains.Add(engine::AddToDisable(std::move(s), self)); };
    const auto untilDestroyed = [&](engine::Subscription s) { _chains.Add(engine::AddTo(std::move(s), self)); };

    untilDisabled(source->OnBeginDragAsObservable()
                      ->Where([selfRef](const PointerEventData& e) { return e.pointerDrag == selfRef; })
                      ->Subscribe([this](const PointerEventData& e) {
                          _beginPosition = e.position;
                          _beginTime = GetWorld().GetTime().Now();
                      }));
    untilDisabled(source->OnEndDragAsObservable()
                      ->Where([this](const PointerEventData&) {
                          return SecondsBetween(_beginTime, GetWorld().GetTime().Now()) < thresholdSeconds;
                      })
                      ->Subscribe([this](const PointerEventData& e) { JudgeSwipe(e.position); }));

    untilDestroyed(source->OnPointerDownAsObservable()->Subscribe([this](const PointerEventData&) {
        _holdRelays.Add(engine::EveryUpdate(GetGameObject())->Subscribe([this] { _onHoldTap->OnNext({}); }));
    }));
    // The first touch to go up stops the hold taps of every touch.
    untilDestroyed(
        source->OnPointerUpAsObservable()->Subscribe([this](const PointerEventData&) { _holdRelays.Clear(); }));

    untilDisabled(
        source->OnPointerDownAsObservable()->Subscribe([this](const PointerEventData&) { _onStartTap->OnNext({}); }));
    untilDisabled(
        source->OnPointerUpAsObservable()->Subscribe([this](const PointerEventData&) { _onEndTap->OnNext({}); }));
}

void SwipeGesture::OnDestroy() {
    _holdRelays.Dispose();
    _chains.Dispose();
}

void SwipeGesture::JudgeSwipe(glm::vec2 end) {
    // The axes are judged apart: a long diagonal swipe is both horizontal and vertical, the horizontal told first.
    const glm::vec2 begin = _beginPosition;
    if (end.x < begin.x && std::abs(begin.x - end.x) >= thresholdDistance) _onSwipeLeft->OnNext({});
    if (end.x > begin.x && std::abs(end.x - begin.x) >= thresholdDistance) _onSwipeRight->OnNext({});
    if (end.y < begin.y && std::abs(begin.y - end.y) >= thresholdDistance) _onSwipeDown->OnNext({});
    if (end.y > begin.y && std::abs(end.y - begin.y) >= thresholdDistance) _onSwipeUp->OnNext({});
}

}  // namespace input
