/*
 * Exercises streams driven by frames: timers, update signals, and the helpers that end a
 * subscription with a game object. The fixture loads an empty scene, and the tests subscribe, step
 * a chosen number of frames and compare counts, so simulated time decides the results and not the
 * clock. Subscriptions that a test neither ties to an object nor disposes itself are kept in the
 * fixture's bag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/RxFrame.h"
#include "engine/World.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::eTimeBase;
using engine::GameObject;
using engine::Subject;
using engine::Unit;

struct FrameStreams : ::testing::Test {
    testkit::Harness h;
    engine::World& w = h.World();
    // Declared after the harness, so it is destroyed first and disposes its subscriptions while
    // the world still exists.
    engine::CompositeDisposable subscriptions;
    void SetUp() override {
        w.RegisterScene("Main", [](engine::World&, engine::Scene&) {});
        w.LoadScene("Main");
    }
    // The frame (1-based) on which `fired` first became true, or 0 within `frames`.
    template <class F>
    int FrameWhen(F fired, int frames) {
        // Steps before it looks, so 1 means the first frame after the call, and a condition that
        // already held beforehand also reports 1.
        for (int i = 1; i <= frames; ++i) {
            h.Step();
            if (fired()) return i;
        }
        return 0;
    }
};

TEST_F(FrameStreams, TimerFiresOnceAfterItsDueTimeThenCompletes) {
    int fired = 0;
    bool completed = false;
    subscriptions.Add(engine::Timer(w, 0.1)->Subscribe([&] { ++fired; }, [&] { completed = true; }));
    EXPECT_EQ(FrameWhen([&] { return fired > 0; }, 30), 6);  // 0.1 s at 1/60 s a frame
    EXPECT_TRUE(completed);
    // Thirty more frames are five times the delay, enough to expose a timer that repeats.
    h.Step(30);
    EXPECT_EQ(fired, 1);
}

struct TimeScaleCase {
    eTimeBase base;
    bool fires;
};

void PrintTo(const TimeScaleCase& c, std::ostream* os) {
    *os << (c.base == eTimeBase::Game ? "game time" : "unscaled time") << (c.fires ? " fires" : " waits");
}

class TimerAtTimeScaleZero : public FrameStreams, public ::testing::WithParamInterface<TimeScaleCase> {};

// At scale zero game time stands still while one second of frames passes, so a 0.5 s timer comes
// due on the unscaled base and stays pending on the game base.
TEST_P(TimerAtTimeScaleZero, OnlyUnscaledTimersRun) {
    w.GetTime().SetTimeScale(0);
    bool fired = false;
    subscriptions.Add(engine::Timer(w, 0.5, GetParam().base)->Subscribe([&] { fired = true; }));
    h.StepSeconds(1.0);
    EXPECT_EQ(fired, GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Bases, TimerAtTimeScaleZero,
                         ::testing::Values(TimeScaleCase{eTimeBase::Game, false},
                                           TimeScaleCase{eTimeBase::Unscaled, true}));

// The count is the pulse at 0 plus those each 0.5 s before the end: 0.9 s gives 0 and 0.5, so 2;
// 2.6 s gives 0 to 2.5, so 6; 0.2 s gives 1. The durations avoid multiples of 0.5, where the order
// of the two timers within a frame would matter.
struct PulseCase {
    double duration;
    int pulses;
};

void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.duration << " s -> " << c.pulses << " pulses"; }

class RepeatingTimer : public FrameStreams, public ::testing::WithParamInterface<PulseCase> {};

// A pulse train: fire at once, then every 0.5 s, until a one-shot end timer stops it.
TEST_P(RepeatingTimer, FiresOnItsScheduleUntilDisposed) {
    int pulses = 0;
    // Kept in a variable because the end timer's handler has to dispose it.
    auto pulse = engine::Timer(w, 0, 0.5)->Subscribe([&] { ++pulses; });
    subscriptions.Add(engine::Timer(w, GetParam().duration)->Subscribe([&] { pulse->Dispose(); }));
    // The two extra seconds leave room for about four more pulses if the disposal failed.
    h.StepSeconds(GetParam().duration + 2);
    EXPECT_EQ(pulses, GetParam().pulses);
}

INSTANTIATE_TEST_SUITE_P(Durations, RepeatingTimer,
                         ::testing::Values(PulseCase{0.9, 2}, PulseCase{2.6, 6}, PulseCase{0.2, 1}));

// A period of 0.0001 s comes due some 166 times in a frame of 1/60 s, and a period of zero without
// limit. Neither is caught up within the frame, so ten frames give ten calls.
TEST_F(FrameStreams, RepeatingTimerFiresAtMostOnceAFrame) {
    int zeroPeriod = 0, tinyPeriod = 0;
    subscriptions.Add(engine::Timer(w, 0, 0)->Subscribe([&] { ++zeroPeriod; }));
    subscriptions.Add(engine::Timer(w, 0, 1e-4)->Subscribe([&] { ++tinyPeriod; }));
    h.Step(10);
    EXPECT_EQ(zeroPeriod, 10);
    EXPECT_EQ(tinyPeriod, 10);
}

TEST_F(FrameStreams, DisposedTimerNeverFires) {
    bool fired = false;
    auto sub = engine::Timer(w, 0.2)->Subscribe([&] { fired = true; });
    // Three frames are 0.05 s, so the timer is still waiting for its 0.2 s when it is disposed.
    h.Step(3);
    sub->Dispose();
    h.StepSeconds(1);
    EXPECT_FALSE(fired);
}

TEST_F(FrameStreams, TimerSubscriberErrorIsLoggedNotRaisedIntoTheFrame) {
    int after = 0;
    // Subscribed before the counting timer, so that after == 1 shows the error did not keep the
    // next timer from running in the same frame.
    subscriptions.Add(engine::Timer(w, 0)->Subscribe([] { throw std::runtime_error("bad handler"); }));
    subscriptions.Add(engine::Timer(w, 0)->Subscribe([&] { ++after; }));
    h.ExpectError("[Exception] timer: bad handler");
    EXPECT_NO_THROW(h.Step());
    EXPECT_EQ(after, 1);
}

TEST_F(FrameStreams, WorldSignalPublishesOnceEveryFrame) {
    int frames = 0;
    auto sub = engine::EveryUpdate(w)->Subscribe([&] { ++frames; });
    h.Step(5);
    sub->Dispose();
    h.Step(5);
    EXPECT_EQ(frames, 5);
}

// The signal pauses with the object and resumes without a new subscription: four frames active,
// four inactive and two active make 6. Destruction, unlike deactivation, completes it.
TEST_F(FrameStreams, ObjectSignalRunsWhileActiveAndCompletesWhenDestroyed) {
    GameObject& go = w.CreateGameObject("Surface");
    int frames = 0;
    bool completed = false;
    subscriptions.Add(engine::EveryUpdate(go)->Subscribe([&] { ++frames; }, [&] { completed = true; }));
    h.Step(4);
    EXPECT_EQ(frames, 4);
    go.SetActive(false);
    h.Step(4);
    EXPECT_EQ(frames, 4);
    go.SetActive(true);
    h.Step(2);
    EXPECT_EQ(frames, 6);
    w.Destroy(&go);
    h.Step();
    EXPECT_TRUE(completed);
}

TEST_F(FrameStreams, AddToEndsTheSubscriptionWithTheObjectButNotWithItsClone) {
    auto s = std::make_shared<Subject<int>>();
    GameObject& overlay = w.CreateGameObject("Overlay");
    int heard = 0;
    engine::AddTo(s->Subscribe([&](int) { ++heard; }), overlay);
    // The clone must not inherit the tie to the subscription, or destroying it would silence the
    // original's handler.
    GameObject& clone = w.Instantiate(overlay);
    w.Destroy(&clone);
    h.Step();
    s->OnNext(1);
    EXPECT_EQ(heard, 1);
    w.Destroy(&overlay);
    h.Step();
    s->OnNext(2);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(s->HasObservers());
}

TEST_F(FrameStreams, TimerTiedToAnObjectIsCancelledWhenTheObjectGoesFirst) {
    GameObject& overlay = w.CreateGameObject("Overlay");
    bool fired = false;
    engine::AddTo(engine::Timer(w, 5.0)->Subscribe([&] { fired = true; }), overlay);
    h.StepSeconds(1);
    w.Destroy(&overlay);
    // Brings the total to about six seconds, past the five at which the timer would have fired.
    h.StepSeconds(5);
    EXPECT_FALSE(fired);
}

TEST_F(FrameStreams, AddToOnAnObjectThatNeverWasActiveStillEndsWithIt) {
    GameObject& parent = w.CreateGameObject("Hidden");
    parent.SetActive(false);
    // Created under an inactive parent, the child has not been active at all, so ending its
    // subscription cannot depend on an activation or deactivation.
    GameObject& child = w.CreateGameObject("Child", &parent.GetTransform());
    auto s = std::make_shared<Subject<int>>();
    engine::AddTo(s->Subscribe([](int) {}), child);
    w.Destroy(&parent);
    h.Step();
    EXPECT_FALSE(s->HasObservers());
}

TEST_F(FrameStreams, AddToDisableEndsOnDeactivationAndAtOnceForAnInactiveObject) {
    auto s = std::make_shared<Subject<int>>();
    GameObject& go = w.CreateGameObject("Panel");
    engine::AddToDisable(s->Subscribe([](int) {}), go);
    EXPECT_TRUE(s->HasObservers());
    go.SetActive(false);
    // Checked without a frame step, since the subscription ends inside SetActive.
    EXPECT_FALSE(s->HasObservers());
    // The object is already inactive, so there is no later deactivation to wait for and the
    // subscription is disposed straight away.
    engine::AddToDisable(s->Subscribe([](int) {}), go);
    EXPECT_FALSE(s->HasObservers());
    go.SetActive(true);
    engine::AddToDisable(s->Subscribe([](int) {}), go);
    w.Destroy(&go);
    h.Step();
    EXPECT_FALSE(s->HasObservers());
}

TEST_F(FrameStreams, TakeUntilDisableCompletesOnDeactivationAndStaysEnded) {
    auto taps = std::make_shared<Subject<int>>();
    GameObject& go = w.CreateGameObject("Surface");
    std::vector<int> heard;
    int completions = 0;
    subscriptions.Add(
        engine::TakeUntilDisable(taps, go)->Subscribe([&](int v) { heard.push_back(v); }, [&] { ++completions; }));
    taps->OnNext(1);
    go.SetActive(false);
    // Reactivating does not subscribe again, so the 2 published next is not heard.
    go.SetActive(true);
    taps->OnNext(2);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(taps->HasObservers());
}

}  // namespace
