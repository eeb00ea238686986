/*
 * Where the header is absent, supplies the names the compiler looks up in std when it builds a
 * coroutine. A handle is a single pointer to the coroutine's frame, and builtins resume, destroy
 * and query that frame. coroutine_traits finds the promise type from the return type, and the two
 * suspend types answer whether an await pauses.
 */
#pragma once
// The standard coroutine types. A standard library without <coroutine> (the browser build's) gets the same
// types here, written over the compiler's coroutine builtins; everywhere else this is just <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>
#include <functional>
#include <type_traits>

namespace std {

// Left empty so that a return type without a promise_type yields traits without that member, not a
// hard error inside the template.
template <class R, class = void>
struct __coroutine_promise_of {};
template <class R>
struct __coroutine_promise_of<R, void_t<typename R::promise_type> > {
    using promise_type = typename R::promise_type;
};

// The argument types are unused here, but a specialisation may choose a promise by them.
template <class R, class... Args>
struct coroutine_traits : __coroutine_promise_of<R> {};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    coroutine_handle& operator=(nullptr_t) noexcept {
        _frame = nullptr;
        return *this;
    }
    constexpr void* address() const noexcept { return _frame; }
    static constexpr coroutine_handle from_address(void* frame) noexcept {
        coroutine_handle h;
        h._frame = frame;
        return h;
    }
    constexpr explicit operator bool() const noexcept { return _frame != nullptr; }
    // As with resume and destroy, the coroutine must be suspended and the frame must still exist;
    // a null handle is not checked.
    bool done() const { return __builtin_coro_done(_frame); }
    void operator()() const { resume(); }
    void resume() const { __builtin_coro_resume(_frame); }
    void destroy() const { __builtin_coro_destroy(_frame); }

protected:
    void* _frame = nullptr;
};

// Adds no data to the base, so converting to coroutine_handle<> loses the promise type but still
// points to the same frame.
template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static coroutine_handle from_promise(Promise& promise) noexcept {
        coroutine_handle h;
        // The true flag goes from promise to frame, and false in promise() goes back. Both must
        // pass the same alignment, since the promise's offset in the frame depends on it.
        h._frame = __builtin_coro_promise(std::addressof(promise), alignof(Promise), true);
        return h;
    }
    static constexpr coroutine_handle from_address(void* frame) noexcept {
        coroutine_handle h;
        h._frame = frame;
        return h;
    }
    Promise& promise() const { return *static_cast<Promise*>(__builtin_coro_promise(_frame, alignof(Promise), false)); }
};

constexpr bool operator==(coroutine_handle<> a, coroutine_handle<> b) noexcept { return a.address() == b.address(); }
inline bool operator<(coroutine_handle<> a, coroutine_handle<> b) noexcept {
    // less gives a total order even for pointers to unrelated frames, which a plain < does not
    // promise.
    return less<void*>()(a.address(), b.address());
}

template <class Promise>
struct hash<coroutine_handle<Promise> > {
    size_t operator()(const coroutine_handle<Promise>& h) const noexcept { return hash<void*>()(h.address()); }
};

// The coroutine that does nothing when resumed and is never done.
struct noop_coroutine_promise {};
using noop_coroutine_handle = coroutine_handle<noop_coroutine_promise>;
inline noop_coroutine_handle noop_coroutine() noexcept {
    return noop_coroutine_handle::from_address(__builtin_coro_noop());
}

struct suspend_never {
    // Being ready means the coroutine carries on without pausing, so await_suspend is not called.
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_always {
    // Not ready, so the coroutine pauses; as await_suspend returns void, control goes back to
    // whoever called or resumed it.
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif
