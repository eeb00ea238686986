/*
 * Runs small coroutines that await delays, frames, conditions, streams, tweens and scene unloads,
 * and checks in which frame or in which order they go on. Time moves only when the harness steps,
 * so a task that is done before a step was answered at once. Results come back through the task,
 * as a frame number, a text or an exception, or through a shared journal where the order against
 * other callbacks matters. The last test covers a wait whose world ends first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Await.h"
#include "engine/ReactiveProperty.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::eTimeBase;
using engine::Subject;
using engine::Task;

struct Awaits : ::testing::Test {
    testkit::Harness h;
    engine::World& w = h.World();
};

struct DelayCase {
    const char* name;
    eTimeBase base;
    double timeScale;
    int64_t resumedOn;  // 0: not within two seconds
};

// Found by the test library through the type's namespace. Without it a failing case would be shown
// as raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name << " at time scale " << c.timeScale; }

class DelayStep : public Awaits, public ::testing::WithParamInterface<DelayCase> {};

Task<int64_t> FrameAfterDelay(engine::World& world, double seconds, eTimeBase base) {
    // The world is held by reference across the wait, so it has to live as long as the task may
    // still resume.
    co_await engine::Delay(world, seconds, base);
    co_return world.GetTime().FrameCount();
}

TEST_P(DelayStep, ResumesAfterItsTimeOnItsClock) {
    // Set before the delay begins, so the whole wait runs at this scale.
    w.GetTime().SetTimeScale(GetParam().timeScale);
    Task<int64_t> t = FrameAfterDelay(w, 0.5, GetParam().base);
    h.StepSeconds(2);
    if (GetParam().resumedOn == 0) {
        EXPECT_FALSE(t.IsDone());
    } else {
        ASSERT_TRUE(t.IsDone());
        EXPECT_EQ(t.Result(), GetParam().resumedOn);
    }
}

// The harness steps 60 frames a second, so 0.5 s ends in frame 30. At double speed the game clock
// gets there in 0.25 s, which is frame 15. At scale 0 game time stands still, while the unscaled
// clock still reaches frame 30.
INSTANTIATE_TEST_SUITE_P(Clocks, DelayStep,
                         ::testing::Values(DelayCase{"GameTime", eTimeBase::Game, 1.0, 30},
                                           DelayCase{"GameTimeDoubleSpeed", eTimeBase::Game, 2.0, 15},
                                           DelayCase{"GameTimeStopped", eTimeBase::Game, 0.0, 0},
                                           DelayCase{"UnscaledWhileStopped", eTimeBase::Unscaled, 0.0, 30}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Awaits, AZeroDelayGoesOnAtOnce) {
    Task<int64_t> t = FrameAfterDelay(w, 0, eTimeBase::Game);
    // No frame has been stepped, so the delay did not suspend until a later frame and the count is
    // still 0.
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 0);
}

// Awaits the next frame from inside its own Update.
class Stepper : public engine::ComponentT<Stepper> {
public:
    // Frames between the start of a wait and its end, one entry for each wait that ended.
    std::vector<int64_t> resumed;

protected:
    void Update() override {
        // The returned task is dropped, and the wait must go on regardless. The flag keeps a
        // second wait from starting while one is open.
        if (!_busy) WaitAFrame();
    }

private:
    Task<> WaitAFrame() {
        _busy = true;
        const int64_t from = GetWorld().GetTime().FrameCount();
        co_await engine::NextFrame(GetWorld());
        resumed.push_back(GetWorld().GetTime().FrameCount() - from);
        _busy = false;
    }
    bool _busy = false;
};

TEST_F(Awaits, NextFrameResumesInTheFollowingFrameEvenWhenAwaitedInsideUpdate) {
    auto& stepper = w.CreateGameObject("Stepper").AddComponent<Stepper>();
    h.Step(5);
    // Five frames give two entries because the wait resumes after Update has run in that frame. A
    // wait begun in frame 1 ends in frame 2, where Update still found the flag set, so the next
    // one begins in frame 3 and ends in frame 4.
    EXPECT_EQ(stepper.resumed, (std::vector<int64_t>{1, 1}));
}

Task<int64_t> FrameWhen(engine::World& world, std::function<bool()> condition) {
    co_await engine::WaitUntil(world, std::move(condition));
    co_return world.GetTime().FrameCount();
}

TEST_F(Awaits, WaitUntilChecksAtOnceThenEveryFrameAndRaisesWhatTheConditionRaises) {
    Task<int64_t> now = FrameWhen(w, [] { return true; });
    ASSERT_TRUE(now.IsDone());
    EXPECT_EQ(now.Result(), 0);

    int counter = 0;
    // The check at the start makes the counter 1, and frames 1, 2 and 3 make it 2, 3 and 4, so the
    // wait ends in frame 3.
    Task<int64_t> later = FrameWhen(w, [&] { return ++counter == 4; });
    h.Step(5);
    ASSERT_TRUE(later.IsDone());
    EXPECT_EQ(later.Result(), 3);

    // The first call, made at once, returns false, so the throw comes from the check in the next
    // frame. By then it has to travel through the task, and Result raises it again.
    Task<int64_t> broken = FrameWhen(w, [&, calls = 0]() mutable {
        if (++calls > 1) throw std::runtime_error("no stage data");
        return false;
    });
    h.Step();
    ASSERT_TRUE(broken.IsDone());
    EXPECT_THROW(broken.Result(), std::runtime_error);
}

// Turns a value, an early end and an error into text, so the three outcomes can be compared alike.
// The narrower catch stands first to keep an empty stream apart from other errors.
template <class Stream>
Task<std::string> FirstOf(Stream stream) {
    try {
        auto value = co_await engine::FirstValue(stream);
        co_return std::to_string(value);
    } catch (const engine::EmptyStreamError&) {
        co_return "empty";
    } catch (const std::exception& e) {
        co_return e.what();
    }
}

TEST_F(Awaits, FirstValueTakesOneValueOrTheStreamsEnd) {
    auto taps = std::make_shared<Subject<int>>();
    Task<std::string> first = FirstOf(taps);
    EXPECT_FALSE(first.IsDone());
    taps->OnNext(3);
    // The wait has its value by now: this 4 must not replace the 3, and the subscription must be
    // gone.
    taps->OnNext(4);
    EXPECT_EQ(first.Result(), "3");
    EXPECT_FALSE(taps->HasObservers());

    engine::ReactiveProperty<int> hearts{5};
    // The property hands over its current value on subscribing, so the result is there with no
    // further change.
    EXPECT_EQ(FirstOf(hearts.AsReadOnly()).Result(), "5");

    auto ended = std::make_shared<Subject<int>>();
    Task<std::string> empty = FirstOf(ended);
    ended->OnCompleted();
    EXPECT_EQ(empty.Result(), "empty");

    auto failing = std::make_shared<Subject<int>>();
    Task<std::string> failed = FirstOf(failing);
    failing->OnError(std::make_exception_ptr(std::runtime_error("load failed")));
    EXPECT_EQ(failed.Result(), "load failed");
}

Task<std::string> AfterTween(engine::Tween tween, std::vector<std::string>& journal) {
    const bool completed = co_await engine::Completion(tween);
    // Written as soon as the wait resumes, so its place in the journal shows the order against the
    // tween's own callback.
    journal.push_back(completed ? "completed" : "killed");
    co_return journal.back();
}

TEST_F(Awaits, CompletionResumesAfterTheTweensOwnCallbackAndTellsAKillFromACompletion) {
    std::vector<std::string> journal;
    float alpha = 0;
    auto& tweens = engine::Tweens(w);
    engine::Tween fade = tweens.To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.25f);
    fade.OnComplete([&] { journal.push_back("OnComplete"); });
    Task<std::string> waited = AfterTween(fade, journal);
    h.StepSeconds(0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnComplete", "completed"}));
    // This wait adds a line to the journal too, so the journal was compared before it.
    EXPECT_EQ(AfterTween(fade, journal).Result(), "completed") << "an ended tween answers at once";

    engine::Tween killed = tweens.DelayedCall(1.0f, [] {});
    Task<std::string> k = AfterTween(killed, journal);
    // Killed long before its 1 s is up. No step follows, so the waiter has to be told within Kill.
    killed.Kill();
    EXPECT_EQ(k.Result(), "killed");

    auto& owner = w.CreateGameObject("Owner");
    engine::Tween linked = tweens.DelayedCall(1.0f, [] {}).SetLink(owner);
    Task<std::string> l = AfterTween(linked, journal);
    // The link ties the tween to its owner: destroying the object has to kill it, and the waiter
    // learns of that in the frames that follow.
    w.Destroy(&owner);
    h.Step(2);
    EXPECT_EQ(l.Result(), "killed");
}

// Records when its object goes.
struct Marker : engine::ComponentT<Marker> {
    // Has to be set before the object is destroyed, as OnDestroy writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    void OnDestroy() override { journal->push_back("OnDestroy"); }
};

// The name is taken by value so that it lives in the coroutine across the wait. The journal is a
// reference and has to outlive the task.
Task<> Unload(engine::World& world, std::string name, std::vector<std::string>& journal) {
    try {
        auto unloaded = co_await world.UnloadSceneAsync(name);
        // The finished operation carries the scene's name, packed in a std::any.
        journal.push_back("unloaded " + std::any_cast<std::string>(unloaded));
    } catch (const engine::SceneLoadError&) {
        journal.push_back("no " + name);
    }
}

TEST_F(Awaits, SceneUnloadResumesOnceTheScenesObjectsAreGone) {
    std::vector<std::string> journal;
    w.RegisterScene("System", [](engine::World&, engine::Scene&) {});
    w.RegisterScene("Level", [&](engine::World& world, engine::Scene&) {
        world.CreateGameObject("Stage").AddComponent<Marker>().journal = &journal;
    });
    w.LoadScene("System");
    w.LoadScene("Level");
    Task<> t = Unload(w, "Level", journal);
    EXPECT_TRUE(journal.empty());
    h.Step();
    // The scene's object goes first and the waiter resumes after it, so code that follows the wait
    // finds the scene empty.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDestroy", "unloaded Level"}));

    // Announced before the call, since the error is raised while the second unload starts.
    h.ExpectError("[UnloadScene] no loaded scene named 'Level'");
    Task<> again = Unload(w, "Level", journal);
    // No step was made: a scene that is not loaded fails the wait at once.
    EXPECT_EQ(journal.back(), "no Level");
}

TEST_F(Awaits, LoadingALoadedSceneBuildsNothingAndCompletesAsALoad) {
    int builds = 0;
    w.RegisterScene("Level", [&](engine::World& world, engine::Scene&) {
        ++builds;
        world.CreateGameObject("Stage");
    });
    auto first = w.LoadSceneAsync("Level");
    // Asked for while the first load is still open. Both must finish, but the builder may run
    // once.
    auto second = w.LoadSceneAsync("Level");
    h.Step();
    EXPECT_TRUE(first->IsDone() && second->IsDone());
    EXPECT_EQ(std::any_cast<std::string>(second->Result()), "Level");
    // A direct load of a loaded scene returns the one that is there.
    EXPECT_EQ(&w.LoadScene("Level"), w.GetSceneByName("Level"));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(w.LoadedScenes().size(), 1u);
}

TEST(AwaitsWithoutWorld, AWaitingStepIsDroppedWithItsWorld) {
    // Shared with the coroutine and declared outside the harness's scope, so it can still be read
    // once the world is gone.
    auto journal = std::make_shared<std::vector<std::string>>();
    Task<> t;
    {
        testkit::Harness h;
        // The lambda captures nothing and gets its data as parameters: parameters are copied into
        // the coroutine, while captures would die with the temporary lambda at the end of this
        // statement.
        t = [](engine::World& world, std::shared_ptr<std::vector<std::string>> out) -> Task<> {
            struct Noted {
                std::shared_ptr<std::vector<std::string>> out;
                // Runs when the coroutine's frame is destroyed, which is how the drop becomes
                // visible.
                ~Noted() { out->push_back("dropped"); }
            } noted{out};
            co_await engine::Delay(world, 10);
            out->push_back("resumed");
        }(h.World(), journal);
    }
    // The task object outlives its world and must still answer, with not done. The journal shows
    // the locals were released and the code after the wait did not run.
    EXPECT_FALSE(t.IsDone());
    EXPECT_EQ(*journal, std::vector<std::string>{"dropped"});
}

}  // namespace
