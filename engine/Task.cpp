#include "engine/Task.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/World.h"

namespace engine::detail {

namespace {

struct Waiting {
    std::coroutine_handle<> handle;
};

// The coroutines of one world that wait for an operation. They belong to the world: when it goes, so do they.
class TaskRegistry final : public WorldSystem {
public:
    explicit TaskRegistry(World& world) : _alive(std::make_shared<int>(0)), _anchor(_alive, &world) {}
    ~TaskRegistry() override {
        auto waiting = std::move(_waiting);
        _waiting.clear();
        for (auto& w : waiting)
            if (auto h = std::exchange(w->handle, {})) h.destroy();
    }
    const std::shared_ptr<World>& Anchor() const { return _anchor; }
    std::weak_ptr<int> Alive() const { return _alive; }
    void Add(std::shared_ptr<Waiting> w) { _waiting.push_back(std::move(w)); }
    void Remove(const Waiting* w) {
        std::erase_if(_waiting, [w](const std::shared_ptr<Waiting>& x) { return x.get() == w; });
    }

private:
    std::shared_ptr<int> _alive;
    // Shares ownership with `_alive`, so that anchors taken from it expire with this registry.
    std::shared_ptr<World> _anchor;
    std::vector<std::shared_ptr<Waiting>> _waiting;
};

}  // namespace

WorldAnchor AnchorOf(World& world) { return world.System<TaskRegistry>().Anchor(); }

void ReportUnobserved(const WorldAnchor& anchor, std::exception_ptr error) {
    if (auto world = anchor.lock()) {
        world->ReportException(error, "unobserved task error");
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Exception] unobserved task error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Exception] unobserved task error: unknown error\n");
    }
}

void ResumeWhenDone(const std::shared_ptr<AsyncOperation>& operation, std::coroutine_handle<> waiting) {
    TaskRegistry& registry = operation->GetWorld().System<TaskRegistry>();
    auto entry = std::make_shared<Waiting>(Waiting{waiting});
    registry.Add(entry);
    operation->OnCompleted([entry, alive = registry.Alive(), owner = &registry] {
        auto h = std::exchange(entry->handle, {});
        if (!h) return;  // its world has gone and took the coroutine with it
        if (alive.lock()) owner->Remove(entry.get());
        h.resume();
    });
}

}  // namespace engine::detail
