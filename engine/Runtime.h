#pragma once
// Runtime<T>: a component member holding run-time state (a stream, a tween handle, a subscription, a "busy"
// flag). It is used as a T, but a copy starts as a fresh T, so that a clone made by Instantiate never shares
// the original's streams or tweens and never inherits its progress. No hand-written copy constructor is needed.
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class Runtime : public T {
    static_assert(std::is_class_v<T> && !std::is_final_v<T>, "Runtime wraps a class type or a scalar");

public:
    Runtime() = default;
    Runtime(T value) : T(std::move(value)) {}
    // The copy starts fresh; that is the point of the wrapper.
    Runtime(const Runtime& /*original*/) : T() {}
    Runtime(Runtime&&) noexcept(std::is_nothrow_move_constructible_v<T>) = default;
    Runtime& operator=(const Runtime& other) {
        T::operator=(static_cast<const T&>(other));
        return *this;
    }
    Runtime& operator=(Runtime&&) noexcept(std::is_nothrow_move_assignable_v<T>) = default;
    Runtime& operator=(T value) {
        T::operator=(std::move(value));
        return *this;
    }
    ~Runtime() = default;
};

template <class T>
requires std::is_scalar_v<T>
class Runtime<T> {
public:
    Runtime() = default;
    Runtime(T value) : _value(value) {}
    Runtime(const Runtime& /*original*/) {}
    Runtime& operator=(const Runtime& other) {
        _value = other._value;
        return *this;
    }
    Runtime& operator=(T value) {
        _value = value;
        return *this;
    }
    operator T&() { return _value; }
    operator const T&() const { return _value; }

private:
    T _value{};
};

}  // namespace engine
