/*
 * Wraps one stream in another: the IObservable member templates at the end pack Self() and any
 * function given into a detail observable, which does nothing until it is subscribed to.
 * Subscribing creates a new observer that holds the one below it and is handed to the source, so
 * values travel down a chain of observers and the state of a subscription lives there, not in the
 * stream. Where, Select and AsObservable return the source's subscription as it is, while First
 * returns its own because it also has to end the source from inside.
 */
#pragma once
// Stream operators used across the game: Where (filter), Select (map), First (the first value, then the end) and
// AsObservable (a view nobody can publish through). Each answers a new stream; subscribing to it subscribes to the
// source, and disposing that subscription ends the source subscription. Included by Rx.h.
#include "engine/Rx.h"

namespace engine {

// Raised to a First() subscriber when the stream completes without a value.
class EmptyStreamError : public std::runtime_error {
public:
    EmptyStreamError() : std::runtime_error("The stream completed without a value") {}
};

namespace detail {

// Forwards the end of a stream to the observer below.
template <class T, class Down>
class ForwardingObserver : public IObserver<T> {
public:
    explicit ForwardingObserver(std::shared_ptr<IObserver<Down>> down) : _down(std::move(down)) {}
    void OnError(std::exception_ptr error) override { _down->OnError(error); }
    void OnCompleted() override { _down->OnCompleted(); }

protected:
    std::shared_ptr<IObserver<Down>> _down;
};

// The predicate is copied into a new Filter for every subscription, so state it holds by value
// starts afresh each time and is not shared between subscribers.
template <class T, class Predicate>
class WhereObservable final : public IObservable<T> {
public:
    WhereObservable(std::shared_ptr<const IObservable<T>> source, Predicate predicate)
        : _source(std::move(source)), _predicate(std::move(predicate)) {}

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const override {
        return _source->Subscribe(std::make_shared<Filter>(std::move(observer), _predicate));
    }

private:
    class Filter final : public ForwardingObserver<T, T> {
    public:
        Filter(std::shared_ptr<IObserver<T>> down, Predicate predicate)
            : ForwardingObserver<T, T>(std::move(down)), _predicate(std::move(predicate)) {}
        void OnNext(const T& value) override {
            // The explicit this-> is required because _down belongs to a base class that depends
            // on the template parameters.
            if (CallWithValue(_predicate, value)) this->_down->OnNext(value);
        }

    private:
        Predicate _predicate;
    };
    std::shared_ptr<const IObservable<T>> _source;
    Predicate _predicate;
};

template <class T, class R, class Selector>
class SelectObservable final : public IObservable<R> {
public:
    SelectObservable(std::shared_ptr<const IObservable<T>> source, Selector selector)
        : _source(std::move(source)), _selector(std::move(selector)) {}

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<R>> observer) const override {
        return _source->Subscribe(std::make_shared<Map>(std::move(observer), _selector));
    }

private:
    class Map final : public ForwardingObserver<T, R> {
    public:
        Map(std::shared_ptr<IObserver<R>> down, Selector selector)
            : ForwardingObserver<T, R>(std::move(down)), _selector(std::move(selector)) {}
        // A result the selector returns by value lives only until the OnNext below returns, so an
        // observer that wants to keep it must copy it.
        void OnNext(const T& value) override { this->_down->OnNext(CallWithValue(_selector, value)); }

    private:
        Selector _selector;
    };
    std::shared_ptr<const IObservable<T>> _source;
    Selector _selector;
};

template <class T>
class FirstObservable final : public IObservable<T> {
public:
    explicit FirstObservable(std::shared_ptr<const IObservable<T>> source) : _source(std::move(source)) {}

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const override {
        auto taker = std::make_shared<Taker>(std::move(observer));
        // While this call runs, taker->upstream is still null, so a Stop() from inside it has
        // nothing to dispose; the check of done afterwards makes up for that.
        Subscription upstream = _source->Subscribe(taker);
        // A source that tells its value at once (an observable value) may already have finished this subscription.
        if (taker->done)
            upstream->Dispose();
        else
            taker->upstream = upstream;
        // Disposing after the stream has ended does no harm, since Stop() then finds no upstream.
        // It tells the observer below nothing, neither completion nor error.
        return MakeSubscription([taker] { taker->Stop(); });
    }

private:
    // The done flag lets a single ending through: a source publishing 1, 2, 3 yields 1 and a
    // completion, and whatever follows is dropped.
    struct Taker final : public IObserver<T> {
        explicit Taker(std::shared_ptr<IObserver<T>> d) : down(std::move(d)) {}
        void OnNext(const T& value) override {
            if (done) return;
            // Stopping comes before publishing, so if the subscriber makes the source publish
            // again from within its OnNext, done is already set and no second value gets through.
            Stop();
            down->OnNext(value);
            down->OnCompleted();
        }
        void OnError(std::exception_ptr error) override {
            if (done) return;
            Stop();
            down->OnError(error);
        }
        void OnCompleted() override {
            if (done) return;
            Stop();
            down->OnError(std::make_exception_ptr(EmptyStreamError()));
        }
        // Sets done before disposing, so anything the source sends during the disposal is ignored.
        // The exchange empties the field first, so a nested call cannot dispose the same
        // subscription twice.
        void Stop() {
            done = true;
            if (auto up = std::exchange(upstream, nullptr)) up->Dispose();
        }
        std::shared_ptr<IObserver<T>> down;
        Subscription upstream;
        bool done = false;
    };
    std::shared_ptr<const IObservable<T>> _source;
};

template <class T>
class ViewObservable final : public IObservable<T> {
public:
    // The result is a separate object, so casting it back to the source's publishing type fails.
    explicit ViewObservable(std::shared_ptr<const IObservable<T>> source) : _source(std::move(source)) {}

protected:
    Subscription SubscribeObserver(std::shared_ptr<IObserver<T>> observer) const override {
        return _source->Subscribe(std::move(observer));
    }

private:
    std::shared_ptr<const IObservable<T>> _source;
};

}  // namespace detail

template <class T>
template <class Predicate>
Observable<T> IObservable<T>::Where(Predicate predicate) const {
    static_assert(detail::ValueHandler<Predicate, T>, "Where takes a predicate of the stream's value");
    // Self() gives the new stream shared ownership of this one, so a chain stays alive when the
    // caller keeps just its last link.
    return std::make_shared<detail::WhereObservable<T, Predicate>>(Self(), std::move(predicate));
}

// R is the decayed result type: a selector returning const std::string& gives a stream of
// std::string.
template <class T>
template <class Selector>
auto IObservable<T>::Select(Selector selector) const {
    static_assert(detail::ValueHandler<Selector, T>, "Select takes a function of the stream's value");
    using R = std::decay_t<decltype(detail::CallWithValue(selector, std::declval<const T&>()))>;
    return Observable<R>(std::make_shared<detail::SelectObservable<T, R, Selector>>(Self(), std::move(selector)));
}

template <class T>
Observable<T> IObservable<T>::First() const {
    return std::make_shared<detail::FirstObservable<T>>(Self());
}

template <class T>
Observable<T> IObservable<T>::AsObservable() const {
    return std::make_shared<detail::ViewObservable<T>>(Self());
}

}  // namespace engine
