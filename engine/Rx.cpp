/*
 * Implements disposable handles and the composite that ends many of them together. A handle made
 * from a function gives that function up on its first Dispose. The composite's Dispose and
 * destructor both go through Clear, which raises a failure only after all held items have been
 * tried.
 */
#include "engine/Rx.h"

#include <cstdio>

namespace engine {

namespace {

class ActionSubscription final : public IDisposable {
public:
    explicit ActionSubscription(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}
    void Dispose() override {
        // The function is moved out before it runs, so a repeated or nested Dispose finds nothing
        // to call.
        if (auto action = std::exchange(_onDispose, nullptr)) action();
    }

private:
    std::function<void()> _onDispose;
};

class NothingToDispose final : public IDisposable {
public:
    void Dispose() override {}
};

}  // namespace

Subscription MakeSubscription(std::function<void()> onDispose) {
    return std::make_shared<ActionSubscription>(std::move(onDispose));
}

Subscription EmptySubscription() {
    static const Subscription empty = std::make_shared<NothingToDispose>();
    return empty;
}

CompositeDisposable::~CompositeDisposable() {
    // An exception leaving a destructor would end the program, so what Clear raises is printed
    // here instead.
    try {
        Dispose();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Exception] disposing: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Exception] disposing: unknown error\n");
    }
}

Subscription CompositeDisposable::Add(Subscription item) {
    // Null handles are never stored, which lets Clear call each item unchecked.
    if (!item) return item;
    if (_disposed)
        item->Dispose();
    else
        _items.push_back(item);
    return item;
}

void CompositeDisposable::Dispose() {
    // Set before clearing, so that an item added by a running disposer is disposed at once rather
    // than kept.
    _disposed = true;
    Clear();
}

void CompositeDisposable::Remove(const Subscription& item) { std::erase(_items, item); }

void CompositeDisposable::Clear() {
    // Disposing may add or clear again; work on what is held now.
    auto items = std::move(_items);
    _items.clear();
    // Every item ends even when one of them fails; the first failure is raised afterwards.
    std::exception_ptr failure;
    for (auto& item : items) {
        try {
            item->Dispose();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
