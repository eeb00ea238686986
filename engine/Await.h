#pragma once
// Steps a task can co_await besides scene and resource loads (std::shared_ptr<AsyncOperation>, which also covers
// World::UnloadSceneAsync) and other tasks:
//
//   co_await Delay(world, 1.05);                        // game time; Delay(world, 2.0, eTimeBase::Unscaled)
//   co_await NextFrame(world);                          // the next frame
//   co_await WaitUntil(world, [&] { return ready; });   // checked now, then once a frame
//   auto clicked = co_await FirstValue(button->OnClickAsObservable());
//   bool completed = co_await Completion(fade);         // true when the tween completed, false when killed
//
// A waiting task resumes in the frame's update phase, after the components' Update (timers, the every-frame
// signal and tweens run there), and belongs to its world: it is dropped if the world goes first. A task owned by
// a component (Task.h) that is cancelled while it waits is simply never resumed.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/RxFrame.h"
#include "engine/Task.h"
#include "engine/TimeBase.h"
#include "engine/Tween.h"

namespace engine {

namespace detail {

struct DelayStep {
    World* world;
    double seconds;
    eTimeBase base;
    bool await_ready() const { return seconds <= 0; }
    void Register(const SuspensionPtr& s) const {
        s->source = Timer(*world, seconds, base)->Subscribe([s] { Wake(s); });
    }
    void await_resume() const {}
};

struct NextFrameStep {
    World* world;
    bool await_ready() const { return false; }
    void Register(const SuspensionPtr& s) const;
    void await_resume() const {}
};

struct WaitUntilStep {
    World* world;
    std::function<bool()> condition;
    std::shared_ptr<std::exception_ptr> failure = std::make_shared<std::exception_ptr>();
    bool await_ready() const { return condition(); }
    void Register(const SuspensionPtr& s) const;
    void await_resume() const {
        if (*failure) std::rethrow_exception(*failure);
    }
};

template <class T>
struct FirstValueStep {
    struct Box {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        SuspensionPtr waiting;
        void Finish() {
            done = true;
            if (auto s = std::exchange(waiting, nullptr)) Wake(s);
        }
    };
    struct Taker final : IObserver<T> {
        explicit Taker(std::shared_ptr<Box> b) : box(std::move(b)) {}
        void OnNext(const T& v) override {
            if (box->done) return;
            box->value.emplace(v);
            box->Finish();
        }
        void OnError(std::exception_ptr e) override {
            if (box->done) return;
            box->error = e;
            box->Finish();
        }
        void OnCompleted() override {
            if (box->done) return;
            box->error = std::make_exception_ptr(EmptyStreamError());
            box->Finish();
        }
        std::shared_ptr<Box> box;
    };

    Observable<T> stream;
    std::shared_ptr<Box> box = std::make_shared<Box>();
    Subscription upstream;

    // Subscribes here, so that a stream that tells a value at once (an observable value) needs no waiting.
    bool await_ready() {
        upstream = stream->Subscribe(std::make_shared<Taker>(box));
        if (box->done) upstream->Dispose();
        return box->done;
    }
    void Register(const SuspensionPtr& s) {
        box->waiting = s;
        s->source = upstream;
    }
    T await_resume() {
        if (box->error) std::rethrow_exception(box->error);
        return std::move(*box->value);
    }
};

struct CompletionStep {
    Tween tween;
    std::shared_ptr<bool> completed = std::make_shared<bool>(false);
    bool await_ready() const { return !tween.IsActive(); }
    void Register(const SuspensionPtr& s) const {
        WhenTweenEnds(tween, [s, completed = completed](bool c) {
            *completed = c;
            Wake(s);
        });
    }
    bool await_resume() const { return *completed || TweenCompleted(tween); }
};

}  // namespace detail

// Waits `seconds` of game time (which stands still at time scale 0) or of unscaled time. 0 or less: no wait.
inline detail::DelayStep Delay(World& world, double seconds, eTimeBase base = eTimeBase::Game) {
    return {&world, seconds, base};
}
// Waits until the next frame.
inline detail::NextFrameStep NextFrame(World& world) { return {&world}; }
// Goes on at once when `condition` holds, else checks it once a frame; an error it raises is raised at the
// co_await.
inline detail::WaitUntilStep WaitUntil(World& world, std::function<bool()> condition) {
    return {&world, std::move(condition)};
}
// The next value of `stream` (an observable value's current value at once). A stream that completes without a
// value raises EmptyStreamError, one that fails raises its error, at the co_await.
template <class Stream>
auto FirstValue(std::shared_ptr<Stream> stream) {
    using T = typename Stream::ValueType;
    return detail::FirstValueStep<T>{Observable<T>(std::move(stream))};
}
template <class T>
detail::FirstValueStep<T> FirstValue(const IObservable<T>& stream) {
    return {stream.AsObservable()};
}
// Waits until `tween` ends; answers true when it completed, false when it was killed (also by its link).
inline detail::CompletionStep Completion(Tween tween) { return {std::move(tween)}; }

}  // namespace engine
