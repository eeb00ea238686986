#pragma once
// Observable values: ReactiveProperty<T> holds one value and tells its observers only when it really changes;
// a new observer is told the current value at once. IReadOnlyReactiveProperty<T> is the read-only view.
// A ReactiveProperty is a plain member: copying one (a component's clone) copies the value, not the observers.
#include "engine/Rx.h"

namespace engine {

template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    virtual const T& Value() const = 0;
};

namespace detail {

template <class T>
class PropertyCore final : public IReadOnlyReactiveProperty<T> {
public:
    explicit PropertyCore(T value) : _value(std::move(value)) {}
    const T& Value() const override { return _value; }

    void Set(const T& value) {
        if (_value == value) return;
        _value = value;
        if (_disposed || _observers.Empty()) return;
        const T told = _value;
        const uint64_t version = ++_version;
        auto keepAlive = this->weak_from_this().lock();
        _observers.ForEach([&](IObserver<T>& o) {
            o.OnNext(told);
            // An observer changed the value again: the rest have already been told the newer one.
            return _version == version;
        });
    }
    void Dispose() {
        if (_disposed) return;
        _disposed = true;
        auto keepAlive = this->weak_from_this().lock();
        _observers.ForEach([](IObserver<T>& o) {
            o.OnCompleted();
            return true;
        });
        _observers.Close();
    }

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const override {
        if (_disposed) {
            observer->OnCompleted();
            return EmptySubscription();
        }
        IObserver<T>& told = *observer;
        const uint64_t id = _observers.Add(std::move(observer));
        try {
            told.OnNext(_value);
        } catch (...) {
            _observers.Remove(id);
            throw;
        }
        return std::make_shared<ListSubscription<T>>(this->weak_from_this(), _observers, id);
    }

private:
    T _value;
    mutable ObserverList<T> _observers;
    uint64_t _version = 0;
    bool _disposed = false;
};

}  // namespace detail

template <class T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    ReactiveProperty(T initial) : _core(std::make_shared<detail::PropertyCore<T>>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty& other) : ReactiveProperty(other.Value()) {}
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const override { return _core->Value(); }
    // Tells the observers, in subscription order, when `value` differs from the current one.
    void SetValue(const T& value) { _core->Set(value); }
    // The read-only view; it shares this property's value and observers and may outlive it.
    std::shared_ptr<IReadOnlyReactiveProperty<T>> AsReadOnly() const { return _core; }
    // Completes the observers; later changes are kept but tell nobody.
    void Dispose() { _core->Dispose(); }

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const override {
        return _core->Subscribe(std::move(observer));
    }
    std::shared_ptr<const IObservable<T>> Self() const override { return _core; }

private:
    std::shared_ptr<detail::PropertyCore<T>> _core;
};

}  // namespace engine
