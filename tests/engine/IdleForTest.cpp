// How long a world can go without a frame: what runs every frame keeps it busy, what is scheduled gives the time
// until it is due (on its own clock: game time stands still at time scale 0), and nothing at all is a wait
// without end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "engine/Animator.h"
#include "engine/Await.h"
#include "engine/ParticleSystem.h"
#include "engine/RxFrame.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::eTimeBase;
using engine::Time;
using engine::World;

// What a case leaves running; the world keeps whatever needs keeping alive.
struct Keep {
    engine::CompositeDisposable subscriptions;
    engine::Tween tween;
    std::optional<engine::Task<>> task;
    // The tween cases capture the Keep by reference to read and write this, so it must stay in
    // place while the world is stepped.
    float value = 0;
};

struct Case {
    const char* name;
    double timeScale;
    std::function<void(World&, Keep&)> start;
    double idleFor;  // after one frame; kForever for none
};

// GoogleTest finds this by its name and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The coroutine holds the world by reference, so the world must outlive the task.
engine::Task<> WaitFor(World& world, double seconds, eTimeBase base) { co_await engine::Delay(world, seconds, base); }
engine::Task<> WaitForever(World& world) {
    // Nothing announces when a condition becomes true, so it has to be asked every frame and the
    // world is never idle.
    co_await engine::WaitUntil(world, [] { return false; });
}

// Gives the state under test a second state to move on to. Whether it ever does depends on the
// state passed in: with a next one the world waits out its length, in a loop it waits for nothing.
engine::Animator& AnimatorIn(World& world, engine::AnimatorState state) {
    auto& animator = world.CreateGameObject("Animated").AddComponent<engine::Animator>();
    animator.states = {std::move(state), {.name = "End"}};
    // The name is read from the animator because the parameter has been moved from.
    animator.Play(animator.states[0].name);
    return animator;
}

// The expected times are real seconds counted from the start of the case. A game timer of 2
// seconds at time scale 0.5 is therefore due after 2 / 0.5 = 4.
const Case kCases[] = {
    {"Nothing", 1, [](World&, Keep&) {}, Time::kForever},
    {"GameTimer", 1, [](World& w, Keep& k) { k.subscriptions.Add(engine::Timer(w, 2.0)->Subscribe([] {})); }, 2.0},
    {"GameTimerAtHalfSpeed", 0.5,
     [](World& w, Keep& k) { k.subscriptions.Add(engine::Timer(w, 2.0)->Subscribe([] {})); }, 4.0},
    {"GameTimerWhileTimeStands", 0,
     [](World& w, Keep& k) { k.subscriptions.Add(engine::Timer(w, 2.0)->Subscribe([] {})); }, Time::kForever},
    {"UnscaledTimerWhileTimeStands", 0,
     [](World& w, Keep& k) {
         // With two timers pending, the answer must be the nearer one, 1.5 and not 3.
         k.subscriptions.Add(engine::Timer(w, 1.5, eTimeBase::Unscaled)->Subscribe([] {}));
         k.subscriptions.Add(engine::Timer(w, 3.0, eTimeBase::Unscaled)->Subscribe([] {}));
     },
     1.5},
    {"EndedTimer", 1, [](World& w, Keep&) { engine::Timer(w, 1.0)->Subscribe([] {})->Dispose(); }, Time::kForever},
    {"EveryFrameSignal", 1, [](World& w, Keep& k) { k.subscriptions.Add(engine::EveryUpdate(w)->Subscribe([] {})); },
     0},
    {"MovingTween", 1,
     [](World& w, Keep& k) {
         // The tween lasts 5 seconds, but it changes its value on every frame, so the world may
         // not sleep until its end.
         k.tween = engine::Tweens(w).To([&k] { return k.value; }, [&k](float v) { k.value = v; }, 1.0f, 5.0f);
     },
     0},
    {"MovingTweenWhileTimeStands", 0,
     [](World& w, Keep& k) {
         // At time scale 0 this tween cannot advance, so frames would change nothing. The unscaled
         // one in the next case goes on moving and keeps the world busy.
         k.tween = engine::Tweens(w).To([&k] { return k.value; }, [&k](float v) { k.value = v; }, 1.0f, 5.0f);
     },
     Time::kForever},
    {"UnscaledTweenWhileTimeStands", 0,
     [](World& w, Keep& k) {
         k.tween =
             engine::Tweens(w).To([&k] { return k.value; }, [&k](float v) { k.value = v; }, 1.0f, 5.0f).SetUnscaled();
     },
     0},
    {"DelayedCall", 1, [](World& w, Keep& k) { k.tween = engine::Tweens(w).DelayedCall(3.0f, [] {}); }, 3.0},
    {"TaskOnADelay", 1, [](World& w, Keep& k) { k.task = WaitFor(w, 1.25, eTimeBase::Game); }, 1.25},
    {"TaskOnACondition", 1, [](World& w, Keep& k) { k.task = WaitForever(w); }, 0},
    {"DelayedDestruction", 1, [](World& w, Keep&) { w.Destroy(&w.CreateGameObject("Doomed"), 2.5); }, 2.5},
    {"PlayingParticles", 1,
     [](World& w, Keep&) {
         auto& particles = w.CreateGameObject("Sparks").AddComponent<engine::ParticleSystem>();
         // Looping keeps the system playing past the frame that is stepped before the check.
         particles.loop = true;
         particles.Play();
     },
     0},
    {"AnimatorStateMovingOn", 1,
     [](World& w, Keep&) { AnimatorIn(w, {.name = "Wave", .length = 1.0f, .next = "End"}); }, 1.0},
    {"AnimatorInALoop", 1, [](World& w, Keep&) { AnimatorIn(w, {.name = "Bob", .length = 1.0f, .loop = true}); },
     Time::kForever},
};

class IdleFor : public ::testing::TestWithParam<Case> {};

TEST_P(IdleFor, AnswersWhatIsRunningOrDue) {
    testkit::Harness h;
    World& w = h.World();
    w.RegisterScene("Main", [](World&, engine::Scene&) {});
    w.LoadScene("Main");
    // The scene is loaded and settled before the case starts, so that only the case's own work is
    // measured.
    h.Step(2);
    w.GetTime().SetTimeScale(GetParam().timeScale);
    Keep keep;
    GetParam().start(w, keep);
    h.Step();
    // One frame of unscaled time has gone by since the case started.
    const double expected = std::max(GetParam().idleFor - testkit::Harness::kDelta, 0.0);
    // The exact comparison needs a kForever that stays the same when kDelta is taken off, as
    // infinity does; a busy case falls below zero and is clamped to 0. Half speed fits too: after
    // one frame (2 - 0.5 * kDelta) / 0.5 = 4 - kDelta is left.
    if (expected == Time::kForever || expected == 0)
        EXPECT_EQ(w.IdleFor(), expected);
    else
        EXPECT_NEAR(w.IdleFor(), expected, 1e-3);
}

// The case names become parts of test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, IdleFor, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(IdleForWork, PostedWorkAndALoadKeepTheWorldBusyUntilDone) {
    testkit::Harness h;
    World& w = h.World();
    w.RegisterScene("Main", [](World&, engine::Scene&) {});
    w.RegisterScene("Extra", [](World&, engine::Scene&) {});
    w.LoadScene("Main");
    h.Step();
    // The world has to be idle at first, or the zeros below would not prove that the posted work
    // and the load caused them.
    ASSERT_EQ(w.IdleFor(), Time::kForever);
    w.Post([] {});
    EXPECT_EQ(w.IdleFor(), 0);
    h.Step();
    EXPECT_EQ(w.IdleFor(), Time::kForever);
    auto load = w.LoadSceneAsync("Extra");
    EXPECT_EQ(w.IdleFor(), 0);
    h.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(w.IdleFor(), Time::kForever);

    // A trigger is taken on the animator's next Update; a state without a next one then waits for nothing.
    auto& animator = AnimatorIn(w, {.name = "Rest", .length = 1.0f});
    animator.transitions = {{engine::Animator::StringToHash("Go"), "End"}};
    h.Step();
    ASSERT_EQ(w.IdleFor(), Time::kForever);
    animator.SetTrigger("Go");
    EXPECT_EQ(w.IdleFor(), 0);
    h.Step();
    // Shows that the world came to rest because the transition was taken, not because the trigger
    // was lost.
    EXPECT_EQ(animator.CurrentStateName(), "End");
    EXPECT_EQ(w.IdleFor(), Time::kForever);
}

}  // namespace
