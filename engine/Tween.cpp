/*
 * Animates values over time, one step per Update phase. The manager's factory methods build a
 * record whose type matches its kind, put it in the running list and return a handle that shares
 * it, so later settings on the handle reach the running record directly. Tick feeds each
 * independent record its clock delta; the start value is read through Begin on the first advance,
 * written through Apply, and the end goes through Finish. A sequence owns its steps and drives
 * them itself from its own timeline, so nested records leave the running list, and its steps can
 * be added only before it has started.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace detail {

// Selects both the behaviour in Begin and Apply and the record type they static_cast to. Nothing
// checks that cast at run time, so a new kind needs a matching case in both switches and a factory
// that allocates the right type.
enum class eTweenKind : uint8_t {
    Float,
    Double,
    Int64,
    Vec2,
    Vec3,
    Vec4,
    LocalPosition,
    Position,
    LocalX,
    LocalY,
    Anchored,
    LocalScale,
    Punch,
    Shake,
    Delay,
    Sequence,
};

// Playing also covers a tween that waits for its first frame; whether its start value has been
// read is kept separately in the started flag.
enum class eTweenState : uint8_t { Playing, Completed, Killed };

// What few tweens have; kept apart so that the fields read every frame stay close together.
struct TweenExtras {
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    Ref<Object> link;
    // Told once when the tween ends: true when it completed, false when it was killed.
    std::vector<std::function<void(bool)>> onEnd;
};

// One tween's state; the kind says which record type it is.
struct TweenRecord {
    // Records have no virtual destructor. They are destroyed correctly because each is created by
    // make_shared with its real type, which the control block remembers. A negative or NaN
    // duration fails the comparison and becomes 0, and invDuration is then 0 instead of a division
    // by zero.
    explicit TweenRecord(eTweenKind k, float seconds)
        : kind(k), duration(seconds > 0 ? seconds : 0), invDuration(duration > 0 ? 1.0 / duration : 0) {}
    eTweenKind kind;
    eTweenState state = eTweenState::Playing;
    eEase ease = kDefaultEase;
    bool unscaled = false;
    // Set on the first advance. Start values are read at that moment, not at creation, and stay
    // fixed through later loops.
    bool started = false;
    // Set by AddStep. A nested record is advanced and ended by its sequence, so Tick, Kill and
    // ActiveCount pass over it.
    bool nested = false;
    // A negative count means endless.
    int loops = 1;
    int loopsDone = 0;
    int64_t createdFrame = 0;
    // Must stay declared before invDuration, whose initializer reads it; members are initialized
    // in declaration order.
    double duration;
    double invDuration;
    // Time within the current loop, not since the start; a loop's end takes the finished loop off
    // again.
    double elapsed = 0;
    std::unique_ptr<TweenExtras> extras;
    // The linked object's token (kept alive by extras->link), read every frame.
    const ObjectToken* linkToken = nullptr;

    // Allocates on first use, so a tween without callbacks, link or waiters carries only an empty
    // pointer.
    TweenExtras& Extras() {
        if (!extras) extras = std::make_unique<TweenExtras>();
        return *extras;
    }
    // A tween without a link counts as alive; a linked one does so until its token's object
    // pointer becomes null.
    bool LinkAlive() const { return !linkToken || linkToken->object; }
    void RunOnUpdate() {
        if (extras && extras->onUpdate) extras->onUpdate();
    }
};

// V must agree with the kind, as in Float with float or Int64 with int64_t, since Begin and Apply
// cast by kind alone.
template <class V>
struct ValueTween final : TweenRecord {
    ValueTween(eTweenKind k, float seconds) : TweenRecord(k, seconds) {}
    V from{};
    V to{};
    std::function<void(V)> setter;
    std::function<V()> getter;
};

// Serves five kinds: local and world position, local X, local Y and local scale. For LocalX and
// LocalY only the matching component of from and to ends up in the target.
struct TransformTween final : TweenRecord {
    using TweenRecord::TweenRecord;
    Ref<Transform> target;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

struct AnchoredTween final : TweenRecord {
    using TweenRecord::TweenRecord;
    Ref<RectTransform> target;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};

struct PunchTween final : TweenRecord {
    using TweenRecord::TweenRecord;
    Ref<Transform> target;
    // The local scale read at the start. Each frame adds an offset to this value instead of to the
    // current scale, so the offsets never pile up.
    glm::vec3 origin{0.0f};
    glm::vec3 punch{0.0f};
    int vibrato = 10;
    float elasticity = 1;
};

struct ShakeTween final : TweenRecord {
    using TweenRecord::TweenRecord;
    Ref<Transform> target;
    // Borrowed from the world, not owned; BuildShake draws from it when the shake starts.
    Random* random = nullptr;
    // The local position read at the start, to which each offset is added.
    glm::vec3 origin{0.0f};
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    // Offsets from the origin the shake passes through, in order; it starts and ends at the origin.
    std::vector<glm::vec3> points;
};

// Holds a tween or a callback; with neither, RunSpan just marks the step done. Because start is
// taken from cursor or lastStart, steps lie in the list in order of non-decreasing start, and
// RunSpan relies on that to play them in timeline order.
struct SequenceStep {
    double start = 0;
    double length = 0;
    std::shared_ptr<TweenRecord> tween;
    std::function<void()> callback;
    // Keeps a step from running again once it has ended; RestartLoop clears it for the next loop.
    bool doneThisLoop = false;
};

struct SequenceRecord final : TweenRecord {
    // The duration begins at 0 and grows as steps and intervals are added.
    SequenceRecord() : TweenRecord(eTweenKind::Sequence, 0) { ease = eEase::Linear; }
    std::vector<SequenceStep> steps;
    // Where the next Append, interval or callback goes: the latest end so far.
    double cursor = 0;
    // Where Join places its step: the start of whatever was added last, be it a tween, an interval
    // or a callback.
    double lastStart = 0;
};

}  // namespace detail

namespace {

using detail::eTweenKind;
using detail::eTweenState;
using detail::TweenRecord;

// Time comparisons allow for the rounding of summed frame deltas.
constexpr double kTimeEpsilon = 1e-6;

template <class V>
V Lerp(const V& a, const V& b, float e) {
    return a + (b - a) * e;
}

// A height chosen evenly in -1 to 1 together with an even angle spreads the unit vectors evenly
// over the sphere. The max keeps rounding from handing sqrt a negative number when z is close to 1
// or -1.
glm::vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// `direction` turned by up to `degrees` about a random axis at right angles to it.
glm::vec3 Deviate(const glm::vec3& direction, float degrees, Random& random) {
    glm::vec3 axis{0.0f};
    // A random vector almost parallel to the direction gives a cross product near zero, which
    // cannot be normalized, so up to four draws are made. If none serves, the direction is
    // returned unturned.
    for (int tries = 0; tries < 4 && glm::dot(axis, axis) < 1e-6f; ++tries)
        axis = glm::cross(direction, RandomDirection(random));
    if (glm::dot(axis, axis) < 1e-6f) return direction;
    const float angle = glm::radians(random.Range(-degrees, degrees));
    return glm::angleAxis(angle, glm::normalize(axis)) * direction;
}

// Lays out the whole path in advance, so each frame only has to interpolate. With vibrato 10 and a
// duration of 0.5 there are 5 points; with fading their amplitudes are 1, 0.75, 0.5 and 0.25, and
// the last point is the origin itself.
void BuildShake(detail::ShakeTween& s) {
    // At least two points, one swing and the return, which also keeps the count - 1 divisor below
    // from being zero.
    const int count = std::max(2, static_cast<int>(std::lround(static_cast<double>(s.vibrato) * s.duration)));
    s.points.clear();
    s.points.reserve(static_cast<size_t>(count));
    glm::vec3 direction = RandomDirection(*s.random);
    for (int k = 0; k < count - 1; ++k) {
        // Each swing heads back against the previous one, turned by a random angle. A randomness
        // of 0 gives a plain back and forth along one line.
        if (k > 0) direction = Deviate(-direction, s.randomness, *s.random);
        const float amplitude = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count - 1) : 1.0f;
        s.points.push_back(direction * s.strength * amplitude);
    }
    s.points.push_back(glm::vec3{0.0f});
}

// Splits the progress evenly over the points. With 5 points and e = 0.5, along is 2.5, so the
// result lies halfway between points 1 and 2. The first segment starts from a zero offset.
glm::vec3 ShakeOffset(const detail::ShakeTween& s, float e) {
    const float along = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(s.points.size());
    // At e = 1 along equals the point count; the index is held at the last point and the fraction
    // becomes 1, which lands exactly on that point. BuildShake must have run, as an empty list
    // would make size() - 1 wrap around.
    const size_t index = std::min(static_cast<size_t>(along), s.points.size() - 1);
    const glm::vec3 from = index == 0 ? glm::vec3{0.0f} : s.points[index - 1];
    return Lerp(from, s.points[index], along - static_cast<float>(index));
}

// A sine with vibrato half-waves that fades to zero at e = 1. With vibrato 10 the first peak is at
// e = 0.05, where the sine is 1 and the decay is 0.95 / 0.95 = 1.
glm::vec3 PunchOffset(const detail::PunchTween& p, float e) {
    const float swings = static_cast<float>(std::max(1, p.vibrato));
    float wave = std::sin(std::numbers::pi_v<float> * swings * e);
    // Elasticity scales just the swings against the punch: 0 removes them, 1 leaves them at full
    // size.
    if (wave < 0) wave *= std::clamp(p.elasticity, 0.0f, 1.0f);
    // Scaled so that the first swing reaches the full punch.
    const float decay = (1.0f - e) / (1.0f - 0.5f / swings);
    return p.punch * (wave * decay);
}

glm::vec3 Snap(glm::vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// The caller must pass the T that belongs to the record's kind. MakeValue has already refused an
// empty getter.
template <class T>
bool ReadStart(TweenRecord& r) {
    auto& t = static_cast<detail::ValueTween<T>&>(r);
    t.from = t.getter();
    return true;
}

// Reads the start values. False when the target is gone.
bool Begin(TweenRecord& r) {
    switch (r.kind) {
        case eTweenKind::Float:
            return ReadStart<float>(r);
        case eTweenKind::Double:
            return ReadStart<double>(r);
        case eTweenKind::Int64:
            return ReadStart<int64_t>(r);
        case eTweenKind::Vec2:
            return ReadStart<glm::vec2>(r);
        case eTweenKind::Vec3:
            return ReadStart<glm::vec3>(r);
        case eTweenKind::Vec4:
            return ReadStart<glm::vec4>(r);
        case eTweenKind::LocalPosition:
        case eTweenKind::LocalX:
        case eTweenKind::LocalY: {
            auto& t = static_cast<detail::TransformTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            t.from = target->LocalPosition();
            return true;
        }
        case eTweenKind::Position: {
            auto& t = static_cast<detail::TransformTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            t.from = target->Position();
            return true;
        }
        case eTweenKind::LocalScale: {
            auto& t = static_cast<detail::TransformTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            t.from = target->LocalScale();
            return true;
        }
        case eTweenKind::Anchored: {
            auto& t = static_cast<detail::AnchoredTween&>(r);
            RectTransform* target = t.target.Get();
            if (!target) return false;
            t.from = target->AnchoredPosition();
            return true;
        }
        case eTweenKind::Punch: {
            auto& t = static_cast<detail::PunchTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            t.origin = target->LocalScale();
            return true;
        }
        case eTweenKind::Shake: {
            auto& t = static_cast<detail::ShakeTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            t.origin = target->LocalPosition();
            // The path is drawn once, here, so further loops of the same shake repeat the same
            // points.
            BuildShake(t);
            return true;
        }
        case eTweenKind::Delay:
        case eTweenKind::Sequence:
            return true;
    }
    return true;
}

// Sets the value at eased progress `e`, or the exact end value when `atEnd`. False when the target is gone.
bool Apply(TweenRecord& r, float e, bool atEnd) {
    switch (r.kind) {
        case eTweenKind::Float: {
            auto& t = static_cast<detail::ValueTween<float>&>(r);
            // The end value is written directly because from + (to - from) * 1 can miss it by a
            // rounding error.
            t.setter(atEnd ? t.to : t.from + (t.to - t.from) * e);
            return true;
        }
        case eTweenKind::Double: {
            auto& t = static_cast<detail::ValueTween<double>&>(r);
            t.setter(atEnd ? t.to : t.from + (t.to - t.from) * static_cast<double>(e));
            return true;
        }
        case eTweenKind::Int64: {
            auto& t = static_cast<detail::ValueTween<int64_t>&>(r);
            // Subtracting as doubles avoids int64 overflow when the two ends are very far apart.
            const double span = static_cast<double>(t.to) - static_cast<double>(t.from);
            // Rounds to the nearest whole step: from 10 to 20 at e = 0.26 gives 10 + 3 = 13.
            // Writing the end value directly also keeps large targets exact, which a double could
            // not.
            t.setter(atEnd ? t.to : t.from + static_cast<int64_t>(std::llround(span * static_cast<double>(e))));
            return true;
        }
        case eTweenKind::Vec2: {
            auto& t = static_cast<detail::ValueTween<glm::vec2>&>(r);
            t.setter(atEnd ? t.to : Lerp(t.from, t.to, e));
            return true;
        }
        case eTweenKind::Vec3: {
            auto& t = static_cast<detail::ValueTween<glm::vec3>&>(r);
            t.setter(atEnd ? t.to : Lerp(t.from, t.to, e));
            return true;
        }
        case eTweenKind::Vec4: {
            auto& t = static_cast<detail::ValueTween<glm::vec4>&>(r);
            t.setter(atEnd ? t.to : Lerp(t.from, t.to, e));
            return true;
        }
        case eTweenKind::LocalPosition:
        case eTweenKind::Position:
        case eTweenKind::LocalX:
        case eTweenKind::LocalY:
        case eTweenKind::LocalScale: {
            auto& t = static_cast<detail::TransformTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            const glm::vec3 v = atEnd ? t.to : Lerp(t.from, t.to, e);
            if (r.kind == eTweenKind::LocalPosition) {
                target->SetLocalPosition(v);
            } else if (r.kind == eTweenKind::Position) {
                target->SetPosition(v);
            } else if (r.kind == eTweenKind::LocalScale) {
                target->SetLocalScale(v);
            } else {
                // Reads the current position afresh and replaces one component, so an X tween and
                // a Y tween can run on the same target without undoing each other.
                glm::vec3 p = target->LocalPosition();
                if (r.kind == eTweenKind::LocalX)
                    p.x = v.x;
                else
                    p.y = v.y;
                target->SetLocalPosition(p);
            }
            return true;
        }
        case eTweenKind::Anchored: {
            auto& t = static_cast<detail::AnchoredTween&>(r);
            RectTransform* target = t.target.Get();
            if (!target) return false;
            target->SetAnchoredPosition(atEnd ? t.to : Lerp(t.from, t.to, e));
            return true;
        }
        case eTweenKind::Punch: {
            auto& t = static_cast<detail::PunchTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            target->SetLocalScale(atEnd ? t.origin : t.origin + PunchOffset(t, e));
            return true;
        }
        case eTweenKind::Shake: {
            auto& t = static_cast<detail::ShakeTween&>(r);
            Transform* target = t.target.Get();
            if (!target) return false;
            glm::vec3 p = atEnd ? t.origin : t.origin + ShakeOffset(t, e);
            // Rounds the resulting position, not the offset, so the target sits on whole units
            // even when its origin does not.
            if (t.snapping) p = Snap(p);
            target->SetLocalPosition(p);
            return true;
        }
        case eTweenKind::Delay:
        case eTweenKind::Sequence:
            return true;
    }
    return true;
}

void Finish(TweenRecord& r, eTweenState state);

// A step of a sequence set to its local time; true once it has reached its end.
bool StepTo(TweenRecord& step, double local) {
    if (!step.started) {
        step.started = true;
        Begin(step);  // with its target gone, Apply below does nothing
    }
    const int loops = std::max(1, step.loops);
    const double span = step.duration * loops;
    // A step of zero length has a span of 0 and therefore ends the first time it is reached.
    const bool atEnd = local + kTimeEpsilon >= span;
    float e = 1.0f;
    if (!atEnd && step.duration > 0) {
        // Folds the time into the current repeat: a 0.5 second step with 3 loops at local time 0.7
        // is 0.2 into its second repeat, a progress of 0.4.
        const double inLoop = std::fmod(local, step.duration);
        e = Ease(step.ease, static_cast<float>(inLoop * step.invDuration));
    }
    if (Apply(step, e, atEnd)) step.RunOnUpdate();
    // Called without being moved out, unlike in Finish, because the step ends once in each loop of
    // the sequence and its callback has to run again then.
    if (atEnd && step.extras && step.extras->onComplete) step.extras->onComplete();
    return atEnd;
}

// Plays the sequence's steps up to `until` on its timeline (steps reached for the first time in this loop start).
void RunSpan(detail::SequenceRecord& s, double until) {
    for (size_t i = 0; i < s.steps.size(); ++i) {
        auto& step = s.steps[i];
        if (step.doneThisLoop || step.start > until + kTimeEpsilon) continue;
        if (step.callback) {
            // Steps never change once the sequence runs, so `step` stays valid through the call.
            step.doneThisLoop = true;
            // The step is marked done before the call, so a callback that completes its own
            // sequence through Kill(true) does not run a second time when CompleteNow goes through
            // the steps again.
            step.callback();
        } else if (step.tween) {
            // An unfinished step stays unmarked and is visited again on the next frame.
            if (StepTo(*step.tween, until - step.start)) step.doneThisLoop = true;
        } else {
            step.doneThisLoop = true;
        }
        if (s.state != eTweenState::Playing) return;  // a callback killed the sequence
    }
}

void RestartLoop(detail::SequenceRecord& s) {
    for (auto& step : s.steps) step.doneThisLoop = false;
}

// Plays to the new time, or to the end of the loop and then into the next one. With a duration of
// 1, elapsed 0.9 and dt 0.3, the first loop is played out to 1 and the next one up to 0.2 in the
// same frame.
void AdvanceSequence(detail::SequenceRecord& s, double dt) {
    s.started = true;
    double to = s.elapsed + dt;
    if (to + kTimeEpsilon < s.duration) {
        RunSpan(s, to);
        s.elapsed = to;
        if (s.state == eTweenState::Playing) s.RunOnUpdate();
        return;
    }
    // Plays the loop's remaining steps to their ends before the flags are cleared, so a long frame
    // cannot skip a late callback.
    RunSpan(s, s.duration);
    if (s.state != eTweenState::Playing) return;
    ++s.loopsDone;
    if (s.loops >= 0 && s.loopsDone >= s.loops) {
        s.RunOnUpdate();
        Finish(s, eTweenState::Completed);
        return;
    }
    // The next loop starts from its first step, carrying the time left over in this frame.
    RestartLoop(s);
    to -= s.duration;
    // A remainder longer than a whole loop is cut down to its part within one: 2.5 with a duration
    // of 1 becomes 0.5. The loops passed over are neither played nor counted, so loopsDone rises
    // by at most one per frame.
    if (s.duration > 0 && to + kTimeEpsilon >= s.duration) to = std::fmod(to, s.duration);
    // The end is accepted slightly early, within kTimeEpsilon, so the remainder can be a tiny
    // negative number, which is raised to 0.
    s.elapsed = s.duration > 0 ? std::max(0.0, to) : 0.0;
    // A sequence of zero length is not run again here; it makes one pass per frame.
    if (s.duration > 0) RunSpan(s, s.elapsed);
    if (s.state == eTweenState::Playing) s.RunOnUpdate();
}

// The default curve computed in place; the others through Ease.
inline float EaseQuick(eEase curve, float t) {
    if (curve == eEase::OutQuad) {
        t = std::clamp(t, 0.0f, 1.0f);
        return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return Ease(curve, t);
}

// The first frame, the end of a loop, the end of the tween, and sequences.
void AdvanceRest(TweenRecord& r, double dt) {
    if (r.kind == eTweenKind::Sequence) {
        AdvanceSequence(static_cast<detail::SequenceRecord&>(r), dt);
        return;
    }
    if (!r.started) {
        r.started = true;
        // A target lost before the first frame ends the tween as killed, so OnComplete does not
        // run.
        if (!Begin(r)) {
            Finish(r, eTweenState::Killed);
            return;
        }
    }
    // The first advance adds its delta too, so a tween already moves in the frame in which its
    // start value is read.
    r.elapsed += dt;
    if (r.elapsed + kTimeEpsilon < r.duration) {
        if (!Apply(r, EaseQuick(r.ease, static_cast<float>(r.elapsed * r.invDuration)), false)) {
            Finish(r, eTweenState::Killed);
            return;
        }
        r.RunOnUpdate();
        return;
    }
    ++r.loopsDone;
    if (r.loops < 0 || r.loopsDone < r.loops) {
        // Carries the surplus into the next loop: with a duration of 0.5 and elapsed 0.6, the loop
        // goes on at 0.1, a progress of 0.2. The value then jumps back towards from, as the start
        // is not read again.
        r.elapsed = r.duration > 0 ? std::fmod(std::max(0.0, r.elapsed - r.duration), r.duration) : 0.0;
        const float e = r.duration > 0 ? EaseQuick(r.ease, static_cast<float>(r.elapsed * r.invDuration)) : 1.0f;
        // A loop of zero length has no progress to compute, so it writes the end value once per
        // frame.
        if (!Apply(r, e, r.duration <= 0)) {
            Finish(r, eTweenState::Killed);
            return;
        }
        r.RunOnUpdate();
        return;
    }
    if (!Apply(r, 1.0f, true)) {
        Finish(r, eTweenState::Killed);
        return;
    }
    r.RunOnUpdate();
    Finish(r, eTweenState::Completed);
}

// The list is moved out before the calls, so each waiter is told once. One added during these
// calls finds the state no longer Playing and is answered at once by WhenTweenEnds.
void NotifyEnd(TweenRecord& r) {
    if (!r.extras || r.extras->onEnd.empty()) return;
    auto waiters = std::move(r.extras->onEnd);
    r.extras->onEnd.clear();
    for (auto& waiter : waiters) waiter(r.state == eTweenState::Completed);
}

// Ends a tween: its state is set before OnComplete runs, so that the callback sees it ended. Whoever waits for
// the end hears after OnComplete, even when OnComplete fails.
void Finish(TweenRecord& r, eTweenState state) {
    r.state = state;
    if (r.kind == eTweenKind::Sequence)
        for (auto& step : static_cast<detail::SequenceRecord&>(r).steps)
            if (step.tween) {
                // Steps take on the sequence's final state so that their own handles and waiters
                // see the end. Their OnComplete is not called here; StepTo does that when a step
                // reaches its end.
                step.tween->state = state;
                NotifyEnd(*step.tween);
            }
    if (state == eTweenState::Completed && r.extras && r.extras->onComplete) {
        // Moved into a local so that it runs at most once, and so that a callback replacing
        // OnComplete through its handle does not destroy the function being executed.
        auto action = std::move(r.extras->onComplete);
        r.extras->onComplete = nullptr;
        try {
            action();
        } catch (...) {
            NotifyEnd(r);
            // Passed on after the waiters have heard. Tick reports it and does not kill the tween,
            // whose state is already Completed.
            throw;
        }
    }
    NotifyEnd(r);
}

// Kill(true): jump to the end, then complete.
void CompleteNow(TweenRecord& r) {
    if (r.kind == eTweenKind::Sequence) {
        auto& s = static_cast<detail::SequenceRecord&>(r);
        // Plays what is left of the current loop, including its callbacks, and then completes;
        // further loops are dropped. One of those callbacks may kill the sequence, hence the state
        // check.
        RunSpan(s, s.duration);
        if (s.state == eTweenState::Playing) Finish(s, eTweenState::Completed);
        return;
    }
    if (!r.started) {
        r.started = true;
        if (!Begin(r)) {
            Finish(r, eTweenState::Killed);
            return;
        }
    }
    // Writes the end value without running OnUpdate. Punches and shakes return to their origin
    // here.
    Apply(r, 1.0f, true);
    Finish(r, eTweenState::Completed);
}

}  // namespace

// ---------------------------------------------------------------- Tween

bool Tween::IsActive() const { return _record && _record->state == eTweenState::Playing && _record->LinkAlive(); }

Tween& Tween::SetEase(eEase curve) {
    if (!_record) return *this;
    if (_record->kind == eTweenKind::Sequence)
        throw std::logic_error("A sequence's timeline runs linearly; set the easing on its steps");
    _record->ease = curve;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    // Any negative count is stored as -1 and zero becomes 1, so a tween runs at least once.
    if (_record) _record->loops = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}

Tween& Tween::SetLink(Object& owner) {
    if (_record) {
        // The link has to be stored before the raw token pointer is taken from it, since the
        // stored Ref keeps that token alive. Linking again replaces both together.
        _record->Extras().link = Ref<Object>(owner);
        _record->linkToken = _record->extras->link.Token().get();
    }
    return *this;
}

// The cast selects the Object overload; without it the call would resolve to this same function
// and recurse without end.
Tween& Tween::SetLink(GameObject& object) { return SetLink(static_cast<Object&>(object)); }

Tween& Tween::SetLink(Component& component) { return SetLink(static_cast<Object&>(component)); }

Tween& Tween::SetUnscaled(bool unscaled) {
    if (_record) _record->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    if (_record) _record->Extras().onUpdate = std::move(action);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (_record) _record->Extras().onComplete = std::move(action);
    return *this;
}

void Tween::Kill(bool complete) {
    // A step cannot be ended on its own, only along with its sequence. Empty handles and tweens
    // already ended are ignored.
    if (!IsActive() || _record->nested) return;
    // A second owner keeps the record alive while callbacks run, even if one of them destroys this
    // handle.
    auto keep = _record;
    if (complete)
        CompleteNow(*keep);
    else
        Finish(*keep, eTweenState::Killed);
}

// Runs the action at once, before returning, when the tween has already ended; an empty handle
// counts as killed.
void detail::WhenTweenEnds(const Tween& tween, std::function<void(bool)> action) {
    const auto& r = tween._record;
    if (!r || r->state != eTweenState::Playing) {
        action(r && r->state == eTweenState::Completed);
        return;
    }
    r->Extras().onEnd.push_back(std::move(action));
}

bool detail::TweenCompleted(const Tween& tween) {
    return tween._record && tween._record->state == eTweenState::Completed;
}

// ---------------------------------------------------------------- Sequence

namespace {

// Gate for the building methods: once started, RunSpan holds a reference into the step vector
// while callbacks run, and a push_back could then move the elements away.
detail::SequenceRecord& Editable(const std::shared_ptr<TweenRecord>& record) {
    if (!record) throw std::logic_error("This sequence handle holds no sequence");
    auto& s = static_cast<detail::SequenceRecord&>(*record);
    if (s.started || s.state != eTweenState::Playing)
        throw std::logic_error("A sequence cannot change once it has started");
    return s;
}

// All checks come before the first change, so a refused step leaves both records as they were. The
// cursor is left to the caller.
void AddStep(detail::SequenceRecord& s, const std::shared_ptr<TweenRecord>& step, double start) {
    if (!step) throw std::invalid_argument("A sequence step must be a tween");
    if (step.get() == &s || step->kind == eTweenKind::Sequence)
        throw std::invalid_argument("A sequence cannot hold another sequence");
    if (step->nested) throw std::invalid_argument("The tween is already a step of a sequence");
    if (step->started || step->state != eTweenState::Playing)
        throw std::invalid_argument("Only a tween that has not started can become a sequence step");
    // An endless step would have no finite length to place on the timeline.
    if (step->loops < 0) throw std::invalid_argument("An endless tween cannot be a sequence step");
    // Hands the record over to the sequence: the next Tick in the Update phase takes it off the
    // running list, and the step's shared_ptr keeps it alive.
    step->nested = true;
    // Repeats count towards the length: 0.5 seconds with 3 loops takes up 1.5 seconds of the
    // timeline.
    const double length = step->duration * std::max(1, step->loops);
    s.steps.push_back({start, length, step, nullptr, false});
    s.lastStart = start;
    s.duration = std::max(s.duration, start + length);
}

}  // namespace

Sequence& Sequence::Append(Tween step) {
    auto& s = Editable(_record);
    AddStep(s, step._record, s.cursor);
    s.cursor = std::max(s.cursor, s.steps.back().start + s.steps.back().length);
    return *this;
}

// Starts together with the last addition. After a 1 second Append, joining a 2 second step puts it
// at 0 and moves the cursor to 2, where the next Append begins.
Sequence& Sequence::Join(Tween step) {
    auto& s = Editable(_record);
    AddStep(s, step._record, s.lastStart);
    s.cursor = std::max(s.cursor, s.steps.back().start + s.steps.back().length);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto& s = Editable(_record);
    s.lastStart = s.cursor;
    s.cursor += std::max(0.0f, seconds);
    // Lengthens the sequence itself, so an interval at the very end still delays completion and
    // the next loop.
    s.duration = std::max(s.duration, s.cursor);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    auto& s = Editable(_record);
    // A callback has no length, so the cursor stays put, and a step appended after it starts at
    // the same time.
    s.steps.push_back({s.cursor, 0, nullptr, std::move(action), false});
    s.lastStart = s.cursor;
    return *this;
}

// ---------------------------------------------------------------- TweenManager

TweenManager::TweenManager(World& world) : _world(world) {}

TweenManager::~TweenManager() {
    // Handles may outlive the world: what never finished reads as killed. Nobody is told: whoever waits for
    // an end goes with the world.
    for (auto& r : _running)
        if (r->extras) r->extras->onEnd.clear();
    // A separate pass, because finishing a sequence also notifies its steps, which may stand
    // elsewhere in the list; their waiters have to be cleared first. Finishing as Killed runs no
    // OnComplete.
    for (auto& r : _running)
        if (r->state == eTweenState::Playing) Finish(*r, eTweenState::Killed);
}

// The list and the handle share the record, so it lives on for the handle after the list drops it.
// The frame stamp makes Tick leave it alone until a later frame, which gives the caller time to
// configure it.
Tween TweenManager::Start(std::shared_ptr<TweenRecord> record) {
    record->createdFrame = _world.GetTime().FrameCount();
    _running.push_back(record);
    return Tween(std::move(record));
}

namespace {

template <class V>
std::shared_ptr<TweenRecord> MakeValue(eTweenKind kind, std::function<V()> getter, std::function<void(V)> setter,
                                       V endValue, float duration) {
    // Refused here, at the caller, since calling an empty std::function later would throw in the
    // middle of a frame.
    if (!getter || !setter) throw std::invalid_argument("A value tween needs a getter and a setter");
    auto r = std::make_shared<detail::ValueTween<V>>(kind, duration);
    r->getter = std::move(getter);
    r->setter = std::move(setter);
    r->to = endValue;
    return r;
}

std::shared_ptr<TweenRecord> MakeTransform(eTweenKind kind, Transform& target, glm::vec3 to, float duration) {
    auto r = std::make_shared<detail::TransformTween>(kind, duration);
    r->target = Ref<Transform>(target);
    r->to = to;
    return r;
}

}  // namespace

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
    return Start(MakeValue(eTweenKind::Float, std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::To(std::function<double()> getter, std::function<void(double)> setter, double endValue,
                       float duration) {
    return Start(MakeValue(eTweenKind::Double, std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::To(std::function<int64_t()> getter, std::function<void(int64_t)> setter, int64_t endValue,
                       float duration) {
    return Start(MakeValue(eTweenKind::Int64, std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
                       float duration) {
    return Start(MakeValue(eTweenKind::Vec2, std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                       float duration) {
    return Start(MakeValue(eTweenKind::Vec3, std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue,
                       float duration) {
    return Start(MakeValue(eTweenKind::Vec4, std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::MoveLocal(Transform& target, glm::vec3 to, float duration) {
    return Start(MakeTransform(eTweenKind::LocalPosition, target, to, duration));
}

Tween TweenManager::Move(Transform& target, glm::vec3 worldTo, float duration) {
    return Start(MakeTransform(eTweenKind::Position, target, worldTo, duration));
}

Tween TweenManager::MoveLocalX(Transform& target, float x, float duration) {
    // The zeros are placeholders; Apply copies only the x component to the target.
    return Start(MakeTransform(eTweenKind::LocalX, target, glm::vec3{x, 0.0f, 0.0f}, duration));
}

Tween TweenManager::MoveLocalY(Transform& target, float y, float duration) {
    return Start(MakeTransform(eTweenKind::LocalY, target, glm::vec3{0.0f, y, 0.0f}, duration));
}

Tween TweenManager::MoveAnchored(RectTransform& target, glm::vec2 to, float duration) {
    auto r = std::make_shared<detail::AnchoredTween>(eTweenKind::Anchored, duration);
    r->target = Ref<RectTransform>(target);
    r->to = to;
    return Start(std::move(r));
}

Tween TweenManager::Scale(Transform& target, glm::vec3 to, float duration) {
    return Start(MakeTransform(eTweenKind::LocalScale, target, to, duration));
}

Tween TweenManager::Scale(Transform& target, float to, float duration) {
    return Scale(target, glm::vec3{to}, duration);
}

Tween TweenManager::PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    auto r = std::make_shared<detail::PunchTween>(eTweenKind::Punch, duration);
    r->target = Ref<Transform>(target);
    r->punch = punch;
    // Stored as given; PunchOffset limits vibrato and elasticity whenever it uses them.
    r->vibrato = vibrato;
    r->elasticity = elasticity;
    return Start(std::move(r));
}

Tween TweenManager::ShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut) {
    auto r = std::make_shared<detail::ShakeTween>(eTweenKind::Shake, duration);
    r->target = Ref<Transform>(target);
    r->random = &_world.GetRandom();
    r->strength = strength;
    r->vibrato = std::max(1, vibrato);
    r->randomness = std::clamp(randomness, 0.0f, 180.0f);
    r->snapping = snapping;
    r->fadeOut = fadeOut;
    return Start(std::move(r));
}

Tween TweenManager::ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut) {
    return ShakePosition(target, duration, glm::vec3{strength}, vibrato, randomness, snapping, fadeOut);
}

Sequence TweenManager::NewSequence() {
    auto record = std::make_shared<detail::SequenceRecord>();
    // The sequence is listed like any other tween; the typed pointer is kept to build the Sequence
    // handle.
    Start(record);
    return Sequence(std::move(record));
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> action, eTimeBase base) {
    // Needs only the base record: Apply writes nothing for a delay, and the action runs as
    // OnComplete when the time is up.
    auto r = std::make_shared<TweenRecord>(eTweenKind::Delay, seconds);
    r->ease = eEase::Linear;
    r->Extras().onComplete = std::move(action);
    r->unscaled = base == eTimeBase::Unscaled;
    return Start(std::move(r));
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_running.begin(), _running.end(), [](const auto& r) {
        // Tweens that have ended or been nested can stay in the list until the next sweep, so they
        // are filtered out instead of using the list's size.
        return r->state == eTweenState::Playing && !r->nested && r->LinkAlive();
    }));
}

// Tells how long nothing here needs a frame: 0 when something moves now, Time::kForever when
// nothing is pending. A scaled tween under a time scale of 0 does not count as moving. An unscaled
// delay of 2 seconds with 0.5 elapsed leaves about 1.5.
double TweenManager::IdleFor() const {
    const Time& time = _world.GetTime();
    double idle = Time::kForever;
    for (const auto& r : _running) {
        if (r->state != eTweenState::Playing || r->nested || !r->LinkAlive()) continue;
        // Less the tolerance, because the tween already counts as finished that much earlier.
        const double left = r->duration - r->elapsed - kTimeEpsilon;
        if (left <= 0) return 0;
        // A delayed call changes nothing until it is due; anything else moves every frame its clock runs.
        if (r->kind == eTweenKind::Delay && r->loops == 1)
            idle = std::min(idle, r->unscaled ? left : time.UnscaledSeconds(left));
        else if (r->unscaled || time.TimeScale() > 0)
            return 0;
    }
    return idle;
}

void TweenManager::Tick(eFramePhase phase) {
    if (phase != eFramePhase::Update) return;
    const Time& time = _world.GetTime();
    const double scaled = time.DeltaTime();
    const double unscaled = time.UnscaledDeltaTime();
    const int64_t frame = time.FrameCount();
    // Tweens started by callbacks during this frame are appended and wait for the next one.
    const size_t count = _running.size();
    bool ended = false;
    for (size_t i = 0; i < count; ++i) {
        // Callbacks may start tweens and make the vector reallocate, so the loop goes by index and
        // holds the record itself, which does not move. Nothing is erased until the loop is over.
        TweenRecord* r = _running[i].get();
        if (r->state != eTweenState::Playing || r->nested) {
            ended = true;
            continue;
        }
        // A tween made earlier in this same frame must not receive a delta that covers time before
        // it existed.
        if (r->createdFrame == frame) continue;
        const double dt = r->unscaled ? unscaled : scaled;
        try {
            // Needs started, because from must have been read, and stays short of the end, so that
            // loops, the exact end value and Finish are left to AdvanceRest.
            if (r->kind == eTweenKind::Float && r->ease == eEase::OutQuad && r->started && r->LinkAlive() &&
                r->elapsed + dt + kTimeEpsilon < r->duration) {
                // A float tween with the default curve in mid-flight, the common case, in place.
                r->elapsed += dt;
                const float t = std::clamp(static_cast<float>(r->elapsed * r->invDuration), 0.0f, 1.0f);
                auto& v = static_cast<detail::ValueTween<float>&>(*r);
                v.setter(v.from + (v.to - v.from) * (1.0f - (1.0f - t) * (1.0f - t)));
                r->RunOnUpdate();
                continue;
            }
            if (!r->LinkAlive()) {
                // Ends as killed before any value is written, so a tween does not touch anything
                // on behalf of a linked object that is gone.
                Finish(*r, eTweenState::Killed);
                ended = true;
                continue;
            }
            AdvanceRest(*r, dt);
        } catch (...) {
            // A failing setter or callback stops its tween rather than failing every frame.
            if (r->state == eTweenState::Playing) Finish(*r, eTweenState::Killed);
            _world.ReportException(std::current_exception(), "tween");
        }
        if (r->state != eTweenState::Playing) ended = true;
    }
    if (ended)
        std::erase_if(_running, [](const std::shared_ptr<TweenRecord>& r) {
            // Nested records are dropped here too; their sequence still owns them. The order of
            // the rest is kept, so tweens go on being applied in the order they were started.
            return r->state != eTweenState::Playing || r->nested;
        });
}

}  // namespace engine
