#include "engine/Task.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/World.h"

namespace engine::detail {

// The coroutines of one world that wait for something outside any task.
struct ParkedList {
    std::vector<SuspensionPtr> waiting;
};

namespace {

// The coroutines of one world that wait. They belong to the world: when it goes, so do they.
class TaskRegistry final : public WorldSystem {
public:
    explicit TaskRegistry(World& world)
        : _alive(std::make_shared<int>(0)), _anchor(_alive, &world), _parked(std::make_shared<ParkedList>()) {}
    ~TaskRegistry() override { DropAll(); }
    const std::shared_ptr<World>& Anchor() const { return _anchor; }
    void Add(const SuspensionPtr& s) {
        s->parkedIn = _parked;
        _parked->waiting.push_back(s);
    }
    void DropAll() {
        // Dropping a coroutine may let others go too; work until none is left.
        while (!_parked->waiting.empty()) {
            auto waiting = std::move(_parked->waiting);
            _parked->waiting.clear();
            for (auto& s : waiting) {
                s->parkedIn.reset();
                Drop(s);
            }
        }
    }

private:
    std::shared_ptr<int> _alive;
    // Shares ownership with `_alive`, so that anchors taken from it expire with this registry.
    std::shared_ptr<World> _anchor;
    std::shared_ptr<ParkedList> _parked;
};

void Unpark(Suspension& s) {
    if (auto list = s.parkedIn.lock())
        std::erase_if(list->waiting, [&](const SuspensionPtr& x) { return x.get() == &s; });
    s.parkedIn.reset();
}

void EndSource(Suspension& s) {
    if (auto source = std::exchange(s.source, nullptr)) source->Dispose();
}

}  // namespace

// Ends a task whose owner went. Whoever awaits it hears on the world's next frame (at once without a world).
void CancelTask(const std::shared_ptr<TaskStateBase>& state, World* world) {
    if (state->done || state->canceled) return;
    state->canceled = true;
    auto waiting = state->waitingOn.lock();
    if (!waiting || !waiting->handle) return;  // running now: it stops at its next co_await
    state->done = true;
    state->error = std::make_exception_ptr(TaskCanceledError());
    if (auto awaiting = std::exchange(state->continuation, nullptr)) {
        std::shared_ptr<World> anchored = world ? nullptr : state->anchor.lock();
        if (!world) world = anchored.get();
        if (world)
            world->Post([awaiting] { Wake(awaiting); });
        else
            Wake(awaiting);
    }
    Drop(waiting);
}

Suspension::~Suspension() {
    if (auto h = std::exchange(handle, {})) {
        EndSource(*this);
        h.destroy();
    }
}

WorldAnchor AnchorOf(World& world) { return world.System<TaskRegistry>().Anchor(); }

void Park(World& world, const SuspensionPtr& s) { world.System<TaskRegistry>().Add(s); }

std::coroutine_handle<> Claim(const SuspensionPtr& s) {
    auto h = std::exchange(s->handle, {});
    if (!h) return h;  // resumed or dropped already
    Unpark(*s);
    EndSource(*s);
    return h;
}

void Wake(const SuspensionPtr& s) {
    if (auto h = Claim(s)) h.resume();
}

void Drop(const SuspensionPtr& s) {
    if (auto h = Claim(s)) h.destroy();
}

void DropWaitingTasks(World& world) {
    if (auto* registry = world.FindSystem<TaskRegistry>()) registry->DropAll();
}

void TieToOwner(const std::shared_ptr<TaskStateBase>& state, Component& owner) {
    World* world = &owner.GetWorld();
    state->anchor = AnchorOf(*world);
    state->owner = Ref<Component>(owner);
    std::weak_ptr<TaskStateBase> weak = state;
    state->ownerTie = owner.Own(MakeSubscription([weak, world] {
        if (auto s = weak.lock()) CancelTask(s, world);
    }));
}

void Untie(TaskStateBase& state) {
    auto tie = std::exchange(state.ownerTie, nullptr);
    if (!tie) return;
    if (Component* owner = state.owner.Get()) owner->Disown(tie);
}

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

}  // namespace engine::detail
