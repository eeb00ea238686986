/*
 * Provides timers, every-frame signals and subscriptions tied to an object's activation, all
 * driven by the world's frame. World-wide streams share one clock: subscribing adds an entry to
 * it, and the Update phase fires due timers first and then the every-frame observers. Per-object
 * streams live in a hidden component that publishes from its own Update and ends things when the
 * object is disabled or destroyed. Both sides report how long they can stay idle, so a new kind of
 * frame work must be reflected there too.
 */
#include "engine/RxFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {

namespace {

// Time comparisons allow for the rounding of summed frame deltas.
constexpr double kTimeEpsilon = 1e-6;

// Added to an object on first use: its every-frame signal and what ends with its deactivation or destruction.
// A clone of the object gets a fresh, empty one.
class ObjectSignals final : public ComponentT<ObjectSignals> {
public:
    ObjectSignals() = default;
    ObjectSignals(const ObjectSignals& other) : ComponentT<ObjectSignals>(other) {}
    ~ObjectSignals() override {
        // Reached without OnDestroy when the object never became active: end everything silently.
        _untilDisable.Clear();
    }

    Observable<Unit> UpdateSignal() {
        // The subject is made on first request; callers get a view of it, so only this component
        // can publish.
        if (!_update) _update = std::make_shared<Subject<Unit>>();
        return _update->AsObservable();
    }
    void AddUntilDisable(const Subscription& s) { _untilDisable.Add(s); }
    // With a subscriber the object needs every frame; without one it never asks for a frame.
    double IdleFor() const override { return _update && _update->HasObservers() ? 0 : Time::kForever; }
    Subscription WhenDisabled(std::function<void()> action) {
        if (!_disabled) _disabled = std::make_shared<Subject<Unit>>();
        // One-shot: the registration removes itself when it runs.
        auto registration = std::make_shared<Subscription>();
        *registration = _disabled->Subscribe([registration, action = std::move(action)] {
            // Emptying the slot first means the action runs at most once, even if it disposes its
            // own handle. The list is publishing at this point, so it only marks the entry as
            // removed and this callback stays alive for the action below.
            if (auto self = std::exchange(*registration, nullptr)) self->Dispose();
            action();
        });
        // Disposing this handle before the object is disabled cancels the action.
        return MakeSubscription([registration] {
            if (auto self = std::exchange(*registration, nullptr)) self->Dispose();
        });
    }

protected:
    void Update() override {
        if (_update) _update->OnNext(Unit{});
    }
    void OnDisable() override { EndActivation(); }
    void OnDestroy() override {
        EndActivation();
        // Subscribers of the object's every-frame signal are told of its end only on destruction;
        // disabling merely pauses the signal.
        if (_update) _update->OnCompleted();
    }

private:
    void EndActivation() {
        // The registered actions run before the held subscriptions end. On a disable followed by a
        // destroy, the second pass finds the earlier actions and subscriptions already gone.
        if (_disabled) _disabled->OnNext(Unit{});
        _untilDisable.Clear();
    }
    std::shared_ptr<Subject<Unit>> _update;
    std::shared_ptr<Subject<Unit>> _disabled;
    CompositeDisposable _untilDisable;
};

ObjectSignals& SignalsOf(GameObject& object) {
    if (auto* signals = object.GetComponent<ObjectSignals>()) return *signals;
    return object.AddComponent<ObjectSignals>();
}

struct TimerEntry {
    // Absolute time on the clock chosen by `base`, so values of different bases cannot be compared
    // as times.
    double due;
    double period;  // < 0: fires once
    eTimeBase base;
    uint64_t order;
    std::shared_ptr<IObserver<Unit>> observer;
    bool ended = false;
};

// The world's timers and every-frame signal; streams reach it weakly, so they may outlive the world.
struct FrameClock {
    explicit FrameClock(World& w) : world(&w) {}
    double Now(eTimeBase base) const {
        return base == eTimeBase::Game ? world->GetTime().GameTime() : world->GetTime().UnscaledTime();
    }
    World* world;
    std::vector<std::shared_ptr<TimerEntry>> timers;
    // Scratch list for one firing pass, kept here so that its storage is reused from frame to
    // frame.
    std::vector<TimerEntry*> due;
    uint64_t nextOrder = 1;
    detail::ObserverList<Unit> everyUpdate;
};

// Call it only inside a catch block, since it reads the exception being handled.
void Report(World& world, const char* where) { world.ReportException(std::current_exception(), where); }

class FrameStreams final : public WorldSystem {
public:
    explicit FrameStreams(World& world) : _clock(std::make_shared<FrameClock>(world)) {}
    ~FrameStreams() override {
        for (auto& t : _clock->timers) t->ended = true;
    }
    const std::shared_ptr<FrameClock>& Clock() const { return _clock; }

    double IdleFor() const override {
        const FrameClock& c = *_clock;
        if (!c.everyUpdate.Empty()) return 0;
        const Time& time = c.world->GetTime();
        double idle = Time::kForever;
        for (const auto& t : c.timers) {
            if (t->ended) continue;
            // Takes off the same tolerance that FireTimers allows, so the idle time does not run
            // past the moment a timer may fire.
            const double left = t->due - c.Now(t->base) - kTimeEpsilon;
            idle = std::min(idle, t->base == eTimeBase::Game ? time.UnscaledSeconds(left) : std::max(left, 0.0));
        }
        return idle;
    }

    void Tick(eFramePhase phase) override {
        if (phase != eFramePhase::Update) return;
        FireTimers();
        World& world = *_clock->world;
        _clock->everyUpdate.ForEach([&](IObserver<Unit>& o) {
            // Caught for each observer, so one that throws does not keep the rest from hearing
            // this frame.
            try {
                o.OnNext(Unit{});
            } catch (...) {
                Report(world, "every-frame signal");
            }
            return true;
        });
    }

private:
    void FireTimers() {
        FrameClock& c = *_clock;
        // Both clocks are read once, so all timers in this pass are judged against the same
        // moment.
        const double game = c.Now(eTimeBase::Game);
        const double unscaled = c.Now(eTimeBase::Unscaled);
        auto keep = _clock;
        c.due.clear();
        // The tolerance matters for summed deltas: ten steps of 0.1 add up to slightly less than
        // 1.0, yet a timer due at 1.0 still fires on the tenth. Timers started by a callback are
        // not in this list and wait for a later pass.
        for (auto& t : c.timers)
            if (!t->ended && t->due <= (t->base == eTimeBase::Game ? game : unscaled) + kTimeEpsilon)
                c.due.push_back(t.get());
        // Timers due in the same frame fire in the order of their due times, then of their starts.
        std::sort(c.due.begin(), c.due.end(), [](const TimerEntry* a, const TimerEntry* b) {
            return a->due != b->due ? a->due < b->due : a->order < b->order;
        });
        // Entries stay owned by `timers` until the sweep below, so the pointers hold while callbacks run.
        const size_t count = c.due.size();
        for (size_t i = 0; i < count; ++i) {
            TimerEntry* t = c.due[i];
            // A callback earlier in this pass may have disposed this timer.
            if (t->ended) continue;
            const double now = t->base == eTimeBase::Game ? game : unscaled;
            if (t->period < 0) {
                // Marked before the callback, so a one-shot timer is swept even when its observer
                // throws.
                t->ended = true;
            } else {
                // Missed periods are skipped in one step: a repeating timer fires at most once a frame,
                // and a period of 0 means every frame.
                const double step = std::max(t->period, kTimeEpsilon);
                // With due 1.0, period 0.5 and now 2.2, the quotient is about 2.4, so three steps
                // are taken and the next due time is 2.5. Stepping from the old due time keeps the
                // timer on its original beat.
                const double missed = std::floor((now + kTimeEpsilon - t->due) / step) + 1.0;
                t->due += std::max(missed, 1.0) * step;
            }
            auto observer = t->observer;
            try {
                observer->OnNext(Unit{});
                if (t->period < 0) observer->OnCompleted();
            } catch (...) {
                Report(*c.world, "timer");
            }
        }
        // This also drops timers that were disposed since the last pass; until then their
        // observers stay held.
        std::erase_if(c.timers, [](const std::shared_ptr<TimerEntry>& t) { return t->ended; });
    }
    std::shared_ptr<FrameClock> _clock;
};

class TimerObservable final : public IObservable<Unit> {
public:
    TimerObservable(std::weak_ptr<FrameClock> clock, double dueSeconds, double periodSeconds, eTimeBase base)
        : _clock(std::move(clock)),
          _dueSeconds(std::max(0.0, dueSeconds)),
          _periodSeconds(periodSeconds),
          _base(base) {}

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<Unit>> observer) const override {
        auto clock = _clock.lock();
        if (!clock || !clock->world) throw std::logic_error("A timer cannot start after its world has gone");
        // The delay counts from this subscription, not from the creation of the stream, and each
        // subscriber gets a timer of its own.
        auto entry = std::make_shared<TimerEntry>(TimerEntry{clock->Now(_base) + _dueSeconds, _periodSeconds, _base,
                                                             clock->nextOrder++, std::move(observer)});
        clock->timers.push_back(entry);
        // The handle holds the entry weakly, so keeping it after the timer has ended does not keep
        // the observer alive. Disposing only sets a flag, which is harmless while the timers are
        // being walked.
        std::weak_ptr<TimerEntry> weak = entry;
        return MakeSubscription([weak] {
            if (auto e = weak.lock()) e->ended = true;
        });
    }

private:
    std::weak_ptr<FrameClock> _clock;
    double _dueSeconds;
    double _periodSeconds;
    eTimeBase _base;
};

class EveryUpdateObservable final : public IObservable<Unit> {
public:
    explicit EveryUpdateObservable(std::weak_ptr<FrameClock> clock) : _clock(std::move(clock)) {}

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<Unit>> observer) const override {
        auto clock = _clock.lock();
        if (!clock) throw std::logic_error("The every-frame signal cannot be used after its world has gone");
        const uint64_t id = clock->everyUpdate.Add(std::move(observer));
        // The clock is the list's owner here, so disposing after the clock has gone does nothing.
        return std::make_shared<detail::ListSubscription<Unit>>(clock, clock->everyUpdate, id);
    }

private:
    std::weak_ptr<FrameClock> _clock;
};

}  // namespace

Observable<Unit> Timer(World& world, double dueSeconds, eTimeBase base) {
    // The negative period marks a timer that fires once and then completes.
    return std::make_shared<TimerObservable>(world.System<FrameStreams>().Clock(), dueSeconds, -1.0, base);
}

Observable<Unit> Timer(World& world, double dueSeconds, double periodSeconds, eTimeBase base) {
    // Clamped so that a negative period cannot turn into the fires-once mark; it becomes 0, which
    // repeats every frame.
    return std::make_shared<TimerObservable>(world.System<FrameStreams>().Clock(), dueSeconds,
                                             std::max(0.0, periodSeconds), base);
}

Observable<Unit> EveryUpdate(World& world) {
    return std::make_shared<EveryUpdateObservable>(world.System<FrameStreams>().Clock());
}

void InstallFrameStreams(World& world) { world.System<FrameStreams>(); }

Observable<Unit> EveryUpdate(GameObject& object) { return SignalsOf(object).UpdateSignal(); }

Subscription AddTo(Subscription subscription, GameObject& object) { return object.Own(std::move(subscription)); }

Subscription AddTo(Subscription subscription, Component& component) { return component.Own(std::move(subscription)); }

Subscription AddToDisable(Subscription subscription, GameObject& object) {
    if (!subscription) return subscription;
    // An inactive object has no deactivation ahead to end the subscription, so it ends now. The
    // caller still gets the handle, already disposed.
    if (!object.ActiveInHierarchy()) {
        subscription->Dispose();
        return subscription;
    }
    SignalsOf(object).AddUntilDisable(subscription);
    return subscription;
}

namespace detail {

Subscription WhenDisabled(GameObject& object, std::function<void()> action) {
    return SignalsOf(object).WhenDisabled(std::move(action));
}

void DisposeWithObject(const Subscription& subscription, GameObject& object) { object.Own(subscription); }

}  // namespace detail

}  // namespace engine
