/*
 * Registers waiting tasks with the world's every-update signal, keeping the subscription in the
 * suspension's source.
 */
#include "engine/Await.h"

#include "engine/World.h"

namespace engine::detail {

void NextFrameStep::Register(const SuspensionPtr& s) const {
    const int64_t frame = world->GetTime().FrameCount();
    World* w = world;
    s->source = EveryUpdate(*world)->Subscribe([s, w, frame] {
        // The signal can still fire in the frame the wait began, so the frame number must have
        // moved on.
        if (w->GetTime().FrameCount() > frame) Wake(s);
    });
}

void WaitUntilStep::Register(const SuspensionPtr& s) const {
    s->source = EveryUpdate(*world)->Subscribe([s, condition = condition, failure = failure] {
        bool holds = false;
        // An error counts as holding: the task wakes, and await_resume raises the error there
        // through the shared failure pointer.
        try {
            holds = condition();
        } catch (...) {
            *failure = std::current_exception();
            holds = true;
        }
        if (holds) Wake(s);
    });
}

}  // namespace engine::detail
