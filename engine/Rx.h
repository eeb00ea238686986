#pragma once
// Event streams: observers, observables, disposable subscriptions (one at a time or in a composite) and
// Subject<T>, the multicast stream. Publication is synchronous: subscribers run inside OnNext, in subscription
// order. A subscription made without an error handler raises a received error again inside the publisher's
// OnError. Disposing a stream during a publication lets that publication finish; publishing on a disposed stream
// raises ObjectDisposedError. The operators (Where, Select, First, AsObservable) are in RxOperators.h, included
// at the end of this header.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The value of a stream that carries only the moment.
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// Ends a subscription (or a timer, or anything disposable). Dropping the handle ends nothing: a component keeps
// what it subscribes with Own(...) (Component.h), so that it ends with the component; elsewhere keep the handle.
using Subscription = std::shared_ptr<IDisposable>;

// A subscription that runs `onDispose` on its first Dispose.
Subscription MakeSubscription(std::function<void()> onDispose);
// A subscription with nothing to end (for a stream that has already finished).
Subscription EmptySubscription();

// Disposes what was added to it, in the order added, when disposed or destroyed; adding to a disposed
// composite disposes at once. A copy starts empty, so a component's clone never shares its subscriptions.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) {}
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    // Returns `item`, so that a subscription can be made and kept in one expression.
    Subscription Add(Subscription item);
    void Dispose() override;
    // Disposes what it holds and stays usable.
    void Clear();
    // Forgets `item` without disposing it (it has ended by itself).
    void Remove(const Subscription& item);
    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
    bool _disposed = false;
};

// Raised when publishing on, or subscribing to, a stream that was disposed.
class ObjectDisposedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

template <class T>
class IObservable;
// Streams are shared: hold them and pass them by this pointer.
template <class T>
using Observable = std::shared_ptr<IObservable<T>>;

namespace detail {

// A value handler takes the value, or nothing when the stream carries Unit.
template <class F, class T>
concept ValueHandler = std::invocable<F&, const T&> ||(std::same_as<T, Unit>&& std::invocable<F&>);
template <class F>
concept ErrorHandler = std::invocable<F&, std::exception_ptr>;
template <class F>
concept CompletedHandler = std::invocable<F&> && !ErrorHandler<F>;

template <class T, class F>
decltype(auto) CallWithValue(F& f, const T& value) {
    if constexpr (std::invocable<F&, const T&>)
        return f(value);
    else
        return f();
}

struct RethrowError {
    [[noreturn]] void operator()(std::exception_ptr error) const { std::rethrow_exception(error); }
};
struct IgnoreCompleted {
    void operator()() const {}
};

template <class T, class NextF, class ErrorF, class CompletedF>
class LambdaObserver final : public IObserver<T> {
public:
    LambdaObserver(NextF onNext, ErrorF onError, CompletedF onCompleted)
        : _onNext(std::move(onNext)), _onError(std::move(onError)), _onCompleted(std::move(onCompleted)) {}
    void OnNext(const T& value) override { CallWithValue(_onNext, value); }
    void OnError(std::exception_ptr error) override { _onError(error); }
    void OnCompleted() override { _onCompleted(); }

private:
    NextF _onNext;
    ErrorF _onError;
    CompletedF _onCompleted;
};

// The subscribers of one stream. Safe against changes while publishing: subscribers added during a publication
// hear from the next one, a subscription disposed during a publication hears nothing more, and clearing during a
// publication lets it finish. Publishing allocates nothing.
template <class T>
class ObserverList {
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    uint64_t Add(std::shared_ptr<IObserver<T>> observer) {
        const uint64_t id = _nextId++;
        _entries.push_back({std::move(observer), id, false});
        return id;
    }
    void Remove(uint64_t id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->id != id || it->removed) continue;
            if (_depth > 0) {
                // The observer may be the one running now: it goes when the publication ends.
                it->removed = true;
                _dirty = true;
            } else {
                _entries.erase(it);
            }
            return;
        }
    }
    // Drops every subscriber; an ongoing publication still reaches the rest of them.
    void Clear() {
        if (_depth > 0) {
            _clearPending = true;
            return;
        }
        _entries.clear();
    }
    // Drops every subscriber now: after a terminal message nobody hears anything more.
    void Close() {
        for (auto& e : _entries) e.removed = true;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    bool Empty() const {
        for (const auto& e : _entries)
            if (!e.removed) return false;
        return true;
    }
    // Calls `f(observer)` for each subscriber present when the publication began; `f` returns false to stop.
    template <class F>
    void ForEach(F&& f) {
        const std::size_t count = _entries.size();
        Depth guard{*this};
        for (std::size_t i = 0; i < count; ++i) {
            if (_entries[i].removed) continue;
            IObserver<T>* observer = _entries[i].observer.get();
            if (!f(*observer)) break;
        }
    }

private:
    struct Entry {
        std::shared_ptr<IObserver<T>> observer;
        uint64_t id;
        bool removed;
    };
    struct Depth {
        ObserverList& list;
        explicit Depth(ObserverList& l) : list(l) { ++list._depth; }
        ~Depth() {
            if (--list._depth == 0) list.Compact();
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };
    void Compact() {
        if (_clearPending) {
            _clearPending = false;
            _dirty = false;
            _entries.clear();
            return;
        }
        if (!_dirty) return;
        _dirty = false;
        std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
    int _depth = 0;
    bool _dirty = false;
    bool _clearPending = false;
};

// Removes one subscriber from a list that belongs to `owner`, if the owner still exists.
template <class T>
class ListSubscription final : public IDisposable {
public:
    ListSubscription(std::weak_ptr<const void> owner, ObserverList<T>& list, uint64_t id)
        : _owner(std::move(owner)), _list(&list), _id(id) {}
    void Dispose() override {
        if (auto alive = _owner.lock()) _list->Remove(_id);
        _owner.reset();
    }

private:
    std::weak_ptr<const void> _owner;
    ObserverList<T>* _list;
    uint64_t _id;
};

}  // namespace detail

template <class T>
class IObservable : public std::enable_shared_from_this<IObservable<T>> {
public:
    using ValueType = T;
    virtual ~IObservable() = default;

    // Subscribing answers the handle that ends the subscription; dropping it is a bug (the subscriber lives on).
    [[nodiscard]] Subscription Subscribe(std::shared_ptr<IObserver<T>> observer) const {
        return SubscribeObserver(std::move(observer));
    }
    // Without an error handler, an error received is raised again inside the publisher's OnError call.
    template <detail::ValueHandler<T> NextF>
    [[nodiscard]] Subscription Subscribe(NextF onNext) const {
        return Make(std::move(onNext), detail::RethrowError{}, detail::IgnoreCompleted{});
    }
    template <detail::ValueHandler<T> NextF, detail::ErrorHandler ErrorF>
    [[nodiscard]] Subscription Subscribe(NextF onNext, ErrorF onError) const {
        return Make(std::move(onNext), std::move(onError), detail::IgnoreCompleted{});
    }
    template <detail::ValueHandler<T> NextF, detail::CompletedHandler CompletedF>
    [[nodiscard]] Subscription Subscribe(NextF onNext, CompletedF onCompleted) const {
        return Make(std::move(onNext), detail::RethrowError{}, std::move(onCompleted));
    }
    template <detail::ValueHandler<T> NextF, detail::ErrorHandler ErrorF, std::invocable<> CompletedF>
    [[nodiscard]] Subscription Subscribe(NextF onNext, ErrorF onError, CompletedF onCompleted) const {
        return Make(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

    // Operators (RxOperators.h). Each answers a new stream that subscribes to this one when it is subscribed.
    // Values for which `predicate` is true.
    template <class Predicate>
    Observable<T> Where(Predicate predicate) const;
    // Each value mapped through `selector`.
    template <class Selector>
    auto Select(Selector selector) const;
    // The first value, then completion (an error if this stream completes without a value).
    Observable<T> First() const;
    // A view through which nobody can publish on this stream.
    Observable<T> AsObservable() const;

protected:
    virtual Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const = 0;
    // What the operators keep alive in order to subscribe later.
    virtual std::shared_ptr<const IObservable<T>> Self() const {
        auto self = this->weak_from_this().lock();
        if (!self) throw std::logic_error("A stream used with operators must be owned by a std::shared_ptr");
        return self;
    }

private:
    template <class NextF, class ErrorF, class CompletedF>
    Subscription Make(NextF onNext, ErrorF onError, CompletedF onCompleted) const {
        using Observer = detail::LambdaObserver<T, NextF, ErrorF, CompletedF>;
        return SubscribeObserver(
            std::make_shared<Observer>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }
};

// The multicast stream: publish with OnNext, finish with OnCompleted or OnError, end with Dispose.
// Create it with std::make_shared<Subject<T>>(); a stream is a reference type.
template <class T>
class Subject final : public IObservable<T>, public IObserver<T>, public IDisposable {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) override {
        ThrowIfDisposed();
        if (_stopped || _observers.Empty()) return;
        // A subscriber may drop the last owner of this stream while it publishes.
        auto keepAlive = this->weak_from_this().lock();
        _observers.ForEach([&](IObserver<T>& o) {
            o.OnNext(value);
            return true;
        });
    }
    void OnError(std::exception_ptr error) override {
        ThrowIfDisposed();
        if (_stopped) return;
        _stopped = true;
        _error = error;
        auto keepAlive = this->weak_from_this().lock();
        CloseAfter guard{_observers};
        _observers.ForEach([&](IObserver<T>& o) {
            o.OnError(error);
            return true;
        });
    }
    void OnCompleted() override {
        ThrowIfDisposed();
        if (_stopped) return;
        _stopped = true;
        auto keepAlive = this->weak_from_this().lock();
        CloseAfter guard{_observers};
        _observers.ForEach([&](IObserver<T>& o) {
            o.OnCompleted();
            return true;
        });
    }
    // Drops every subscriber without telling them; a second Dispose does nothing.
    void Dispose() override {
        _disposed = true;
        _stopped = true;
        _observers.Clear();
    }
    bool IsDisposed() const { return _disposed; }
    bool HasObservers() const { return !_observers.Empty(); }

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const override {
        ThrowIfDisposed();
        if (_stopped) {
            if (_error)
                observer->OnError(_error);
            else
                observer->OnCompleted();
            return EmptySubscription();
        }
        std::weak_ptr<const void> owner = this->weak_from_this();
        if (owner.expired()) throw std::logic_error("A Subject must be owned by a std::shared_ptr (std::make_shared)");
        const uint64_t id = _observers.Add(std::move(observer));
        return std::make_shared<detail::ListSubscription<T>>(std::move(owner), _observers, id);
    }

private:
    struct CloseAfter {
        detail::ObserverList<T>& list;
        ~CloseAfter() { list.Close(); }
    };
    void ThrowIfDisposed() const {
        if (_disposed) throw ObjectDisposedError("The event stream has been disposed");
    }
    mutable detail::ObserverList<T> _observers;
    bool _stopped = false;
    bool _disposed = false;
    std::exception_ptr _error;
};

}  // namespace engine

#include "engine/RxOperators.h"
