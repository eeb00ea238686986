#pragma once
// Asynchronous tasks as C++20 coroutines. A function returning Task<T> runs at once, up to its first co_await of
// a platform operation (std::shared_ptr<AsyncOperation>: a scene or resource load, whose result it answers) or
// of another Task; it resumes on the main thread when that completes, and an awaited error is raised at the
// co_await. An error that nobody observes (by co_await, Result() or Error()) is reported to the log of the world
// it last waited on (standard error when there is none) once no Task handle is left: never lost, never raised
// into the frame loop. A task still waiting when its world goes is dropped.
#include <any>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/AsyncOperation.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

// The world a task reports to; it expires with the world.
using WorldAnchor = std::weak_ptr<World>;
WorldAnchor AnchorOf(World& world);
void ReportUnobserved(const WorldAnchor& anchor, std::exception_ptr error);
// Resumes `waiting` when `operation` completes; the waiting coroutine is destroyed if its world goes first.
void ResumeWhenDone(const std::shared_ptr<AsyncOperation>& operation, std::coroutine_handle<> waiting);

struct TaskStateBase {
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (error && !observed) ReportUnobserved(anchor, error);
    }
    std::exception_ptr error;
    bool done = false;
    bool observed = false;
    // The coroutine awaiting this task; it is owned here until it resumes.
    std::coroutine_handle<> continuation;
    WorldAnchor anchor;
};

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

struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const { return operation->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiting) const { ResumeWhenDone(operation, waiting); }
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
    void await_suspend(std::coroutine_handle<> waiting) const {
        if (awaited->continuation) throw std::logic_error("A task can be awaited by one coroutine at a time");
        awaited->continuation = waiting;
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
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
        // Destroyed while waiting (its world went away): whoever awaited it can never resume either.
        if (!state->done)
            if (auto waiting = std::exchange(state->continuation, {})) waiting.destroy();
    }

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> finished) noexcept {
            std::shared_ptr<TaskState<T>> s = finished.promise().state;
            s->done = true;
            std::coroutine_handle<> next = std::exchange(s->continuation, {});
            finished.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }

    OperationAwaiter await_transform(std::shared_ptr<AsyncOperation> operation) {
        if (!operation) throw std::invalid_argument("A task awaited a missing operation");
        state->anchor = AnchorOf(operation->GetWorld());
        return {std::move(operation)};
    }
    template <class U>
    TaskAwaiter<U> await_transform(const Task<U>& task);
};

template <class T>
struct Promise : PromiseBase<T> {
    template <class V>
    requires std::is_convertible_v<V&&, T>
    void return_value(V&& value) { this->state->value.emplace(std::forward<V>(value)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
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
detail::TaskAwaiter<U> detail::PromiseBase<T>::await_transform(const Task<U>& task) {
    if (!task._state) throw std::invalid_argument("A task awaited a handle to no task");
    return {task._state, &state->anchor};
}

}  // namespace engine
