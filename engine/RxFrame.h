#pragma once
// Streams tied to the frame loop and to scene objects: one-shot and repeating timers on game or unscaled time,
// the every-frame signal, and subscriptions that end with an object's life (AddTo) or with its deactivation
// (AddToDisable, TakeUntilDisable). Timers and the world's every-frame signal publish after the components'
// Update; an error raised by their subscribers is reported to the world's log.
#include "engine/GameObject.h"
#include "engine/Rx.h"
#include "engine/TimeBase.h"

namespace engine {

class World;

// Publishes once, `dueSeconds` after the moment of subscribing, then completes. Each subscription runs its own
// timer; disposing it cancels the timer.
Observable<Unit> Timer(World& world, double dueSeconds, eTimeBase base = eTimeBase::Game);
// Publishes `dueSeconds` after subscribing and then every `periodSeconds` (at most once a frame) until disposed.
Observable<Unit> Timer(World& world, double dueSeconds, double periodSeconds, eTimeBase base = eTimeBase::Game);
// Publishes once every frame.
Observable<Unit> EveryUpdate(World& world);
// Puts the frame streams in place; the world does this at construction so that, within a frame, timers and
// the every-frame signal always run before tweens.
void InstallFrameStreams(World& world);
// Publishes once every frame while `object` is active, during the components' Update; completes when the object
// is destroyed.
Observable<Unit> EveryUpdate(GameObject& object);

// Disposes `subscription` when `object` is destroyed (before its components' OnDestroy). Returns the subscription.
Subscription AddTo(Subscription subscription, GameObject& object);
// Disposes `subscription` when `component` or its object is destroyed, as component.Own(subscription) does.
Subscription AddTo(Subscription subscription, Component& component);
// Disposes `subscription` when `object` is deactivated or destroyed (at once when it is inactive now).
Subscription AddToDisable(Subscription subscription, GameObject& object);
// `source` until `object` is deactivated or destroyed, then completion (at once when it is inactive now).
template <class Stream>
Observable<typename Stream::ValueType> TakeUntilDisable(std::shared_ptr<Stream> source, GameObject& object);

namespace detail {

// Runs `action` once, the next time `object` is deactivated (or destroyed while active). Disposing the answer
// cancels it.
Subscription WhenDisabled(GameObject& object, std::function<void()> action);
// Disposes `subscription` silently if `object` goes before it ends (no completion is told).
void DisposeWithObject(const Subscription& subscription, GameObject& object);

template <class T>
class TakeUntilDisableObservable final : public IObservable<T> {
public:
    TakeUntilDisableObservable(Observable<T> source, GameObject& object)
        : _source(std::move(source)), _object(object) {}

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const override {
        GameObject* object = _object.Get();
        if (!object || !object->ActiveInHierarchy()) {
            observer->OnCompleted();
            return EmptySubscription();
        }
        auto link = std::make_shared<Link>(std::move(observer));
        link->upstream = _source->Subscribe(std::make_shared<Relay>(link));
        if (link->done) {
            link->upstream->Dispose();
            return EmptySubscription();
        }
        DisposeWithObject(link->upstream, *object);
        link->trigger = WhenDisabled(*object, [link] { link->End(true); });
        return MakeSubscription([link] { link->End(false); });
    }

private:
    struct Link {
        explicit Link(std::shared_ptr<IObserver<T>> d) : down(std::move(d)) {}
        void End(bool tellCompleted) {
            if (done) return;
            done = true;
            if (auto up = std::exchange(upstream, nullptr)) up->Dispose();
            if (auto t = std::exchange(trigger, nullptr)) t->Dispose();
            if (tellCompleted) down->OnCompleted();
        }
        std::shared_ptr<IObserver<T>> down;
        Subscription upstream;
        Subscription trigger;
        bool done = false;
    };
    struct Relay final : IObserver<T> {
        explicit Relay(std::shared_ptr<Link> l) : link(std::move(l)) {}
        void OnNext(const T& value) override {
            if (!link->done) link->down->OnNext(value);
        }
        void OnError(std::exception_ptr error) override {
            if (link->done) return;
            link->End(false);
            link->down->OnError(error);
        }
        void OnCompleted() override { link->End(true); }
        std::shared_ptr<Link> link;
    };
    Observable<T> _source;
    Ref<GameObject> _object;
};

}  // namespace detail

template <class Stream>
Observable<typename Stream::ValueType> TakeUntilDisable(std::shared_ptr<Stream> source, GameObject& object) {
    using T = typename Stream::ValueType;
    return std::make_shared<detail::TakeUntilDisableObservable<T>>(Observable<T>(std::move(source)), object);
}

}  // namespace engine
