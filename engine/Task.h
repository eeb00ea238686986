#pragma once
// Asynchronous tasks as C++20 coroutines. A function returning Task<T> runs at once, up to its first co_await of
// a platform operation (std::shared_ptr<AsyncOperation>: a scene or resource load, whose result it answers), of
// another Task, or of one of the steps in Await.h (a delay, the next frame, a condition, a stream's first value,
// a tween's end); it resumes on the main thread when that completes, and an awaited error is raised at the
// co_await. An error that nobody observes (by co_await, Result() or Error()) is reported to the log of the world
// it last waited on (standard error when there is none) once no Task handle is left: never lost, never raised
// into the frame loop. A task still waiting when its world goes is dropped: its coroutine is destroyed.
//
// Owner: a member coroutine of a component (or a coroutine whose first parameter is a component) belongs to that
// component. When the component or its object is destroyed the task is cancelled: a waiting coroutine is
// destroyed at once and never resumes (its locals are destroyed while the component is still whole); a running
// one raises TaskCanceledError at its next co_await. A task awaiting a cancelled task gets TaskCanceledError at
// its co_await on the next frame. Cancellation is never reported as an unobserved error.
#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {

template <class T = void>
class Task;

// Raised at the co_await of a task whose owner was destroyed while it ran, and by the Result() of such a task.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("The task's owner was destroyed") {}
};

namespace detail {

// The world a task reports to; it expires with the world.
using WorldAnchor = std::weak_ptr<World>;
WorldAnchor AnchorOf(World& world);
void ReportUnobserved(const WorldAnchor& anchor, std::exception_ptr error);

struct ParkedList;

// Where a suspended coroutine waits. Whoever resumes it takes the handle first, so that it resumes at most once.
// A suspension that nobody can resume any more (its source and its world let go of it) destroys the coroutine.
struct Suspension {
    Suspension() = default;
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;
    ~Suspension();
    std::coroutine_handle<> handle;
    // What it waits on (a timer, a stream); ended when it resumes or is dropped.
    Subscription source;
    std::weak_ptr<ParkedList> parkedIn;
};
using SuspensionPtr = std::shared_ptr<Suspension>;

// Registers `s` with `world`, which drops the coroutine if it goes first.
void Park(World& world, const SuspensionPtr& s);
// Takes the coroutine waiting at `s` in order to resume it (an empty handle when it no longer waits).
std::coroutine_handle<> Claim(const SuspensionPtr& s);
// Resumes the coroutine waiting at `s`, if it still waits.
void Wake(const SuspensionPtr& s);
// Destroys the coroutine waiting at `s`, if it still waits.
void Drop(const SuspensionPtr& s);
// Destroys every coroutine still waiting in `world` (the world is ending).
void DropWaitingTasks(World& world);

struct TaskStateBase {
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (error && !observed && !canceled) ReportUnobserved(anchor, error);
    }
    std::exception_ptr error;
    bool done = false;
    bool observed = false;
    bool canceled = false;
    // The coroutine awaiting this task.
    SuspensionPtr continuation;
    // Where this task's own coroutine waits now (owned by what it waits on).
    std::weak_ptr<Suspension> waitingOn;
    WorldAnchor anchor;
    // The owning component and the entry in its owned set that cancels this task.
    Ref<Component> owner;
    Subscription ownerTie;
};

// Ties `state` to `owner`: destroying the owner cancels the task.
void TieToOwner(const std::shared_ptr<TaskStateBase>& state, Component& owner);
// Cancels the task of `state` (see Task::Cancellation); `world` may be null.
void CancelTask(const std::shared_ptr<TaskStateBase>& state, World* world);
// The task has finished: its owner forgets the tie.
void Untie(TaskStateBase& state);

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
    T Take() {
        if constexpr (std::is_copy_constructible_v<T>)
            return *value;
        else
            return std::move(*value);
    }
};

template <>
struct TaskState<void> : TaskStateBase {
    void Take() {}
};

// Wraps what a task awaits with the task's cancellation: a cancelled task does not wait again, it raises
// TaskCanceledError. `Inner` offers await_ready, Register(suspension) and await_resume. The waiting coroutine
// belongs to the world the task knows of, and is dropped with it.
template <class Inner>
struct Awaiting {
    Inner inner;
    TaskStateBase* task;
    bool await_ready() { return task->canceled || inner.await_ready(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        auto s = std::make_shared<Suspension>();
        s->handle = waiting;
        try {
            inner.Register(s);
        } catch (...) {
            s->handle = {};  // the coroutine goes on with the error, it is not dropped
            throw;
        }
        task->waitingOn = s;
        if (auto world = task->anchor.lock()) Park(*world, s);
    }
    decltype(auto) await_resume() {
        if (task->canceled) throw TaskCanceledError();
        return inner.await_resume();
    }
};

struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const { return operation->IsDone(); }
    void Register(const SuspensionPtr& s) const {
        operation->OnCompleted([s] { Wake(s); });
    }
    std::any await_resume() const {
        if (operation->Error()) std::rethrow_exception(operation->Error());
        return operation->Result();
    }
};

template <class U>
struct TaskAwaiter {
    std::shared_ptr<TaskState<U>> awaited;
    WorldAnchor* inheritInto;
    bool await_ready() const { return awaited->done; }
    void Register(const SuspensionPtr& s) const {
        if (awaited->continuation) throw std::logic_error("A task can be awaited by one coroutine at a time");
        awaited->continuation = s;
    }
    U await_resume() const {
        if (inheritInto->expired()) *inheritInto = awaited->anchor;
        awaited->observed = true;
        if (awaited->error) std::rethrow_exception(awaited->error);
        return awaited->Take();
    }
};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    PromiseBase() = default;
    // A member coroutine of a component (or one whose first parameter is a component) belongs to it.
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&... /*rest*/) {
        if constexpr (std::is_convertible_v<First*, const Component*>)
            TieToOwner(state, const_cast<Component&>(static_cast<const Component&>(first)));
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
        // Destroyed while waiting (its world went away): whoever awaited it can never resume either.
        if (!state->done)
            if (auto waiting = std::exchange(state->continuation, nullptr)) Drop(waiting);
    }

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> finished) noexcept {
            std::shared_ptr<TaskState<T>> s = finished.promise().state;
            s->done = true;
            Untie(*s);
            SuspensionPtr next = std::exchange(s->continuation, nullptr);
            finished.destroy();
            std::coroutine_handle<> resume = next ? Claim(next) : std::coroutine_handle<>{};
            return resume ? resume : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }

    Awaiting<OperationAwaiter> await_transform(std::shared_ptr<AsyncOperation> operation) {
        if (!operation) throw std::invalid_argument("A task awaited a missing operation");
        state->anchor = AnchorOf(operation->GetWorld());
        return {{std::move(operation)}, state.get()};
    }
    template <class U>
    Awaiting<TaskAwaiter<U>> await_transform(const Task<U>& task);
    // The steps of Await.h: anything that offers await_ready, Register(suspension) and await_resume.
    template <class Step>
    requires requires(Step& s, const SuspensionPtr& p) {
        s.await_ready();
        s.Register(p);
        s.await_resume();
    }
    Awaiting<Step> await_transform(Step step) {
        if constexpr (requires { step.world; })
            if (step.world) state->anchor = AnchorOf(*step.world);
        return {std::move(step), state.get()};
    }
};

template <class T>
struct Promise : PromiseBase<T> {
    using PromiseBase<T>::PromiseBase;
    template <class V>
    requires std::is_convertible_v<V&&, T>
    void return_value(V&& value) { this->state->value.emplace(std::forward<V>(value)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
    using PromiseBase<void>::PromiseBase;
    void return_void() {}
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;

    // A handle to no task.
    Task() = default;

    bool IsDone() const { return _state && _state->done; }
    // True once it was cancelled (its owner went) before it finished.
    bool IsCanceled() const { return _state && _state->canceled; }
    // A disposable that cancels the task as the destruction of an owning component does. An owner that is not a
    // component (a flow) keeps it with what it disposes: `_subscriptions.Add(task.Cancellation())`.
    Subscription Cancellation() const {
        std::weak_ptr<detail::TaskStateBase> weak = _state;
        return MakeSubscription([weak] {
            if (auto s = weak.lock()) detail::CancelTask(s, nullptr);
        });
    }
    // The error the task ended with (none while it runs or when it succeeded). Reading it observes it.
    std::exception_ptr Error() const {
        if (!_state) return nullptr;
        _state->observed = true;
        return _state->error;
    }
    // The task's value, once done; raises its error. Raises std::logic_error while it still runs.
    T Result() const {
        if (!IsDone()) throw std::logic_error("The task has not finished");
        _state->observed = true;
        if (_state->error) std::rethrow_exception(_state->error);
        return _state->Take();
    }

private:
    template <class>
    friend struct detail::PromiseBase;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::TaskState<T>> _state;
};

template <class T>
Task<T> detail::PromiseBase<T>::get_return_object() {
    return Task<T>(state);
}

template <class T>
template <class U>
detail::Awaiting<detail::TaskAwaiter<U>> detail::PromiseBase<T>::await_transform(const Task<U>& task) {
    if (!task._state) throw std::invalid_argument("A task awaited a handle to no task");
    return {{task._state, &state->anchor}, state.get()};
}

}  // namespace engine
