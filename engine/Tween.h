#pragma once
// Tweens: a value (through a getter and a setter) or a transform property animated over a duration with an
// easing (OutQuad unless set), punch and shake effects, sequences of steps, and delayed calls. The world's
// TweenManager runs them once a frame, after the components' Update. A Tween handle stays safe to hold and to
// query after its tween has ended.
//
// Timing: a tween started during a frame begins moving on the next frame and reads its start value then (a
// sequence's step when the sequence reaches it); stepped with a fixed delta it reaches its end value exactly after
// `duration`, then completes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/TimeBase.h"
#include "engine/World.h"

namespace engine {

class Tween;

namespace detail {
struct TweenRecord;
// Runs `action(completed)` once when `tween` ends (at once when it has ended): true when it completed, false when
// it was killed. The awaitable step Completion(tween) (Await.h) is built on it.
void WhenTweenEnds(const Tween& tween, std::function<void(bool)> action);
bool TweenCompleted(const Tween& tween);
}  // namespace detail

class Tween {
public:
    Tween() = default;

    // Still to play: neither completed nor killed, and its linked object (if any) not destroyed.
    bool IsActive() const;
    // Nothing pauses a tween, so a tween plays while it is active.
    bool IsPlaying() const { return IsActive(); }

    Tween& SetEase(eEase curve);
    // How many times it plays; -1 plays on without end. Each time restarts from the start value.
    Tween& SetLoops(int loops);
    // Killed, without completing, when `object` is destroyed; its callbacks never run after that.
    Tween& SetLink(GameObject& object);
    // Killed, without completing, when `component` (or its object) is destroyed. A component ties every tween
    // whose callbacks or getter and setter reach into it this way.
    Tween& SetLink(Component& component);
    // Counts unscaled time, so it runs on at time scale 0.
    Tween& SetUnscaled(bool unscaled = true);
    // Runs after every change of the value.
    Tween& OnUpdate(std::function<void()> action);
    // Runs once, when the last loop ends (never for an endless tween or a killed one).
    Tween& OnComplete(std::function<void()> action);
    // Stops the tween where it is; with `complete`, it first jumps to its end and runs OnComplete.
    // A step of a sequence is controlled through its sequence: Kill on the step does nothing.
    void Kill(bool complete = false);

protected:
    friend class TweenManager;
    friend class Sequence;
    friend void detail::WhenTweenEnds(const Tween& tween, std::function<void(bool)> action);
    friend bool detail::TweenCompleted(const Tween& tween);
    Tween& SetLink(Object& owner);
    explicit Tween(std::shared_ptr<detail::TweenRecord> record) : _record(std::move(record)) {}
    std::shared_ptr<detail::TweenRecord> _record;
};

// Steps played one after the other on the sequence's own timeline (which runs linearly; its steps have their
// easings). A sequence is built before it first moves: adding steps later raises std::logic_error.
class Sequence : public Tween {
public:
    Sequence() = default;
    // `step` plays after everything appended so far. It must be a fresh tween (not started, not in a sequence,
    // not itself a sequence); otherwise std::invalid_argument is raised.
    Sequence& Append(Tween step);
    // `step` plays at the same time as the last thing appended.
    Sequence& Join(Tween step);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> action);

private:
    friend class TweenManager;
    explicit Sequence(std::shared_ptr<detail::TweenRecord> record) : Tween(std::move(record)) {}
};

// The world's tweens. Reach it with Tweens(world).
class TweenManager final : public WorldSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Values: `getter` is read once when the tween starts, `setter` is called on every change.
    // Dropping the handle of a value tween or a delayed call is a bug: tie it to its owner with SetLink first.
    [[nodiscard]] Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                           float duration);
    [[nodiscard]] Tween To(std::function<double()> getter, std::function<void(double)> setter, double endValue,
                           float duration);
    [[nodiscard]] Tween To(std::function<int64_t()> getter, std::function<void(int64_t)> setter, int64_t endValue,
                           float duration);
    [[nodiscard]] Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
                           float duration);
    [[nodiscard]] Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                           float duration);
    // Also colours (r, g, b, a).
    [[nodiscard]] Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue,
                           float duration);

    // Transforms. A tween whose target is destroyed stops.
    Tween MoveLocal(Transform& target, glm::vec3 to, float duration);
    Tween Move(Transform& target, glm::vec3 worldTo, float duration);
    Tween MoveLocalX(Transform& target, float x, float duration);
    Tween MoveLocalY(Transform& target, float y, float duration);
    Tween MoveAnchored(RectTransform& target, glm::vec2 to, float duration);
    Tween Scale(Transform& target, glm::vec3 to, float duration);
    Tween Scale(Transform& target, float to, float duration);
    // The local scale swings out by `punch` and back `vibrato` times, dying away, and ends where it began.
    // `elasticity` (0..1) is how far each swing goes past the start on the way back.
    Tween PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // The local position jumps about the start by up to `strength` (per axis), about `vibrato` times a second, and
    // ends where it began. Each jump turns from the opposite of the last by up to `randomness` degrees (180: any
    // way), chosen with the world's random generator; `snapping` rounds positions to whole units; `fadeOut` lets
    // the jumps die away.
    Tween ShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                        bool snapping = false, bool fadeOut = true);
    Tween ShakePosition(Transform& target, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                        bool snapping = false, bool fadeOut = true);

    [[nodiscard]] Sequence NewSequence();
    // Runs `action` after `seconds` of the chosen time. The handle can kill it first.
    [[nodiscard]] Tween DelayedCall(float seconds, std::function<void()> action, eTimeBase base = eTimeBase::Game);

    // Tweens started and not yet ended, the steps of sequences not counted.
    std::size_t ActiveCount() const;

    void Tick(eFramePhase phase) override;
    double IdleFor() const override;

private:
    Tween Start(std::shared_ptr<detail::TweenRecord> record);
    World& _world;
    std::vector<std::shared_ptr<detail::TweenRecord>> _running;
};

inline TweenManager& Tweens(World& world) { return world.System<TweenManager>(); }

}  // namespace engine
