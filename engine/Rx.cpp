#include "engine/Rx.h"

namespace engine {

namespace {

class ActionSubscription final : public IDisposable {
public:
    explicit ActionSubscription(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}
    void Dispose() override {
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

CompositeDisposable::~CompositeDisposable() { Dispose(); }

Subscription CompositeDisposable::Add(Subscription item) {
    if (!item) return item;
    if (_disposed)
        item->Dispose();
    else
        _items.push_back(item);
    return item;
}

void CompositeDisposable::Dispose() {
    _disposed = true;
    Clear();
}

void CompositeDisposable::Clear() {
    // Disposing may add or clear again; work on what is held now.
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items) item->Dispose();
}

}  // namespace engine
