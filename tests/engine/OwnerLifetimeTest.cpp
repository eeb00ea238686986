/*
 * Checks that callbacks and tasks tied to a component, a game object or another owner end with
 * that owner, and that a clone does not take them over. The parameterised suite crosses the ways
 * of starting a callback with the ways of destroying its owner: Starter begins one, the owner
 * goes, then the sources are fired and a shared counter must not move. The later tests pin the
 * teardown order around OnDisable and OnDestroy, what an awaiter of a cancelled task sees, and
 * which members a clone copies. Where the world does the destroying, a frame is stepped before the
 * outcome is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/RxFrame.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::AsyncOperation;
using engine::GameObject;
using engine::Subject;
using engine::Task;
using Operation = std::shared_ptr<AsyncOperation>;

// The values index the name table in CaseName, and AllCases counts from 0 up to MemberTask. A new
// kind therefore needs a name at the same position, and must go before MemberTask or replace it as
// the loop's bound.
enum class eCallback {
    Subscription,
    OneShotTimer,
    RepeatingTimer,
    DelayedCall,
    ValueTween,
    SequenceCallback,
    MemberTask
};
// The order must match the second table in CaseName, and SceneUnload must stay last because
// AllCases uses it as its upper bound.
enum class eDeath { Component, Object, SceneUnload };

// Starts one kind of callback that reaches into its own memory (`_touched`), tied the way the engine offers.
// Under ASan, a callback that ran after the component's memory went would stop the test.
class Starter : public engine::ComponentT<Starter> {
public:
    std::shared_ptr<Subject<int>> source;
    Operation operation;
    // Shared ownership lets the test keep its own copy and read the count after the component has
    // been destroyed.
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    // The test must have set source before asking for Subscription, and operation before
    // MemberTask. Subscriptions are tied to the component with Own, tweens and sequences with
    // SetLink.
    void Begin(eCallback kind) {
        auto& tweens = engine::Tweens(GetWorld());
        switch (kind) {
            case eCallback::Subscription:
                Own(source->Subscribe([this](int) { Touch(); }));
                break;
            case eCallback::OneShotTimer:
                Own(engine::Timer(GetWorld(), 0.5)->Subscribe([this] { Touch(); }));
                break;
            case eCallback::RepeatingTimer:
                // First due after 0.1 s and then every 0.1 s, so one that outlived its owner would
                // come due about twenty times in the two seconds the test runs afterwards.
                Own(engine::Timer(GetWorld(), 0.1, 0.1, engine::eTimeBase::Unscaled)->Subscribe([this] { Touch(); }));
                break;
            case eCallback::DelayedCall:
                tweens
                    .DelayedCall(
                        0.5f, [this] { Touch(); }, engine::eTimeBase::Unscaled)
                    .SetLink(*this);
                break;
            case eCallback::ValueTween:
                // The setter calls Touch, so this kind can already have counted before the owner
                // dies. That is why the test compares with a count taken after the death and not
                // with zero.
                tweens.To([this] { return _value; }, [this](float v) { _value = v, Touch(); }, 1.0f, 1.0f)
                    .SetLink(*this);
                break;
            case eCallback::SequenceCallback:
                tweens.NewSequence().AppendInterval(0.5f).AppendCallback([this] { Touch(); }).SetLink(*this);
                break;
            case eCallback::MemberTask:
                // Nothing is registered here: a coroutine that is a member of a component is
                // expected to end with it, even when the handle is held elsewhere, as the Loader
                // test below shows.
                _task = AwaitThenTouch(operation);
                break;
        }
    }

private:
    // The operation is taken by value so that the suspended coroutine shares ownership of it.
    // Resuming uses `this`, so it must not happen once the component is gone.
    Task<> AwaitThenTouch(Operation op) {
        co_await op;
        Touch();
    }
    void Touch() {
        ++_touched;
        ++*calls;
    }
    int _touched = 0;
    float _value = 0;
    Task<> _task;
};

struct LifetimeCase {
    eCallback callback;
    eDeath death;
};

// Also serves as the suite's name generator, so each case must give a distinct name. ValueTween
// with Object gives "ValueTween_ObjectDestroyed".
std::string CaseName(const ::testing::TestParamInfo<LifetimeCase>& info) {
    static const char* callbacks[] = {"Subscription", "OneShotTimer",     "RepeatingTimer", "DelayedCall",
                                      "ValueTween",   "SequenceCallback", "MemberTask"};
    static const char* deaths[] = {"ComponentDestroyed", "ObjectDestroyed", "SceneUnloaded"};
    return std::string(callbacks[static_cast<int>(info.param.callback)]) + "_" +
           deaths[static_cast<int>(info.param.death)];
}

// CaseName reads just the parameter, so the index 0 passed here has no effect on the text.
void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << CaseName(::testing::TestParamInfo<LifetimeCase>(c, 0)); }

// Members are initialised in declaration order: w refers to the world inside h, and operation is
// built from w, so h has to come first.
class CallbackLifetime : public ::testing::TestWithParam<LifetimeCase> {
protected:
    testkit::Harness h;
    engine::World& w = h.World();
    std::shared_ptr<Subject<int>> source = std::make_shared<Subject<int>>();
    Operation operation = std::make_shared<AsyncOperation>(w);
};

TEST_P(CallbackLifetime, EndsWithItsOwnerAndNeverRunsAfterwards) {
    w.RegisterScene("System", [](engine::World&, engine::Scene&) {});
    w.RegisterScene(
        "Level", [](engine::World& world, engine::Scene&) { world.CreateGameObject("Owner").AddComponent<Starter>(); });
    w.LoadScene("System");
    w.LoadScene("Level");
    Starter* starter = w.FindObjectOfType<Starter>();
    ASSERT_NE(starter, nullptr);
    starter->source = source;
    starter->operation = operation;
    // Taken while the component is alive, since starter dangles after the destruction below.
    std::shared_ptr<int> calls = starter->calls;
    h.Step();
    starter->Begin(GetParam().callback);
    // Two frames are about 0.03 s, well short of the 0.1 s and 0.5 s delays, so the timers are
    // still pending when the owner goes.
    h.Step(2);

    switch (GetParam().death) {
        case eDeath::Component:
            w.Destroy(starter);
            break;
        case eDeath::Object:
            w.Destroy(&starter->GetGameObject());
            break;
        case eDeath::SceneUnload:
            w.UnloadSceneAsync("Level");
            break;
    }
    h.Step();
    // A surviving component would make the checks below meaningless, so the test stops here in
    // that case.
    ASSERT_EQ(w.FindObjectOfType<Starter>(true), nullptr);
    const int before = *calls;

    // Gives each kind its chance to run: the subject publishes, the operation completes, and two
    // seconds pass the 0.5 s delays and the 1 s tween.
    source->OnNext(1);
    operation->Complete();
    h.StepSeconds(2);
    EXPECT_EQ(*calls, before);
    // An unchanged count could also come from a callback that is skipped but still registered, so
    // the registrations themselves must be gone too.
    EXPECT_FALSE(source->HasObservers());
    EXPECT_EQ(engine::Tweens(w).ActiveCount(), 0u);
    EXPECT_FALSE(h.Log().Contains("[Exception]"));
}

// Builds the full cross product, 7 callbacks times 3 deaths, which makes 21 cases.
std::vector<LifetimeCase> AllCases() {
    std::vector<LifetimeCase> cases;
    for (int c = 0; c <= static_cast<int>(eCallback::MemberTask); ++c)
        for (int d = 0; d <= static_cast<int>(eDeath::SceneUnload); ++d)
            cases.push_back({static_cast<eCallback>(c), static_cast<eDeath>(d)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Owners, CallbackLifetime, ::testing::ValuesIn(AllCases()), CaseName);

// Notes whether its subscription is still there as its lifecycle ends.
class Watcher : public engine::ComponentT<Watcher> {
public:
    std::shared_ptr<Subject<int>> source;
    // Borrowed, so the vector must outlive the component.
    std::vector<std::string>* journal = nullptr;

protected:
    void Awake() override {
        // Reads source, which must therefore be set before Awake runs.
        Own(source->Subscribe([](int) {}));
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& when) {
        // The watcher's own subscription is the sole one on this subject, so HasObservers tells
        // whether it still exists at this moment.
        journal->push_back(when + (source->HasObservers() ? " subscribed" : " unsubscribed"));
    }
};

TEST(OwnedCallbacks, EndAfterOnDisableAndBeforeOnDestroy) {
    // Declared before the harness and so destroyed after it, which keeps the journal valid for
    // components that go down with the world.
    std::vector<std::string> journal;
    testkit::Harness h;
    auto source = std::make_shared<Subject<int>>();
    GameObject& go = h.World().CreateGameObject("Watcher");
    // Adding the component to an inactive object holds Awake back until source and journal are
    // assigned.
    go.SetActive(false);
    auto& watcher = go.AddComponent<Watcher>();
    watcher.source = source;
    watcher.journal = &journal;
    go.SetActive(true);
    // Drops whatever setup noted, leaving just the entries from the destruction.
    journal.clear();
    h.World().Destroy(&go);
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable subscribed", "OnDestroy unsubscribed"}));
}

// A guard whose destructor notes when the coroutine that holds it is destroyed.
struct Noted {
    std::vector<std::string>* journal;
    ~Noted() { journal->push_back("locals destroyed"); }
};

class Loader : public engine::ComponentT<Loader> {
public:
    std::vector<std::string>* journal = nullptr;
    // Runs up to the await as soon as it is called, so the guard already exists when the caller
    // gets the task. It goes either when the body returns or when the suspended coroutine is
    // destroyed.
    Task<int> Load(Operation op) {
        Noted guard{journal};
        co_await op;
        journal->push_back("resumed with " + GetGameObject().Name());
        co_return 7;
    }

protected:
    void OnDestroy() override { journal->push_back("OnDestroy"); }
};

// A free coroutine with no component behind it, so it outlives the loader. It turns a cancellation
// of the inner task into the text "canceled" and lets other exceptions through.
Task<std::string> Caller(Task<int> inner) {
    try {
        co_return std::to_string(co_await inner);
    } catch (const engine::TaskCanceledError&) {
        co_return "canceled";
    }
}

TEST(OwnedTasks, AWaitingMemberTaskIsDestroyedWithItsOwnerAndItsAwaiterHearsOfIt) {
    std::vector<std::string> journal;
    testkit::Harness h;
    engine::World& w = h.World();
    Operation op = std::make_shared<AsyncOperation>(w);
    auto& loader = w.CreateGameObject("Loader").AddComponent<Loader>();
    loader.journal = &journal;
    Task<int> load = loader.Load(op);
    Task<std::string> caller = Caller(load);
    w.Destroy(&loader.GetGameObject());
    h.Step();
    // The coroutine's locals go before OnDestroy, and "resumed with" is absent because the body
    // did not continue past its await.
    EXPECT_EQ(journal, (std::vector<std::string>{"locals destroyed", "OnDestroy"}));
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_FALSE(caller.IsDone());  // it hears on the next frame, outside the destruction
    h.Step();
    ASSERT_TRUE(caller.IsDone());
    EXPECT_EQ(caller.Result(), "canceled");
    // Completing the operation late must find nothing to resume, so the journal keeps its two
    // entries.
    op->Complete();
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_THROW(load.Result(), engine::TaskCanceledError);
    EXPECT_FALSE(h.Log().Contains("unobserved"));
}

TEST(OwnedTasks, AMemberTaskThatFinishedStaysFinishedWhenItsOwnerGoes) {
    std::vector<std::string> journal;
    testkit::Harness h;
    engine::World& w = h.World();
    Operation op = std::make_shared<AsyncOperation>(w);
    auto& loader = w.CreateGameObject("Loader").AddComponent<Loader>();
    loader.journal = &journal;
    Task<int> load = loader.Load(op);
    // Resumes the coroutine inside this call, which is why the task is done without a frame step.
    op->Complete();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), 7);
    w.Destroy(&loader.GetGameObject());
    h.Step();
    // Destroying the owner must not turn a finished task into a cancelled one.
    EXPECT_FALSE(load.IsCanceled());
    EXPECT_EQ(journal, (std::vector<std::string>{"resumed with Loader", "locals destroyed", "OnDestroy"}));
}

// An owner that is not a component (a flow) keeps its tasks' cancellations with what it disposes.
struct Screen {
    int touched = 0;
    engine::CompositeDisposable subscriptions;
    // Screen is not a component, so without the cancellation kept in subscriptions a late resume
    // would write to a destroyed touched.
    Task<> Wait(Operation op) {
        co_await op;
        ++touched;
    }
};

TEST(OwnedTasks, AnOwnerThatIsNotAComponentCancelsItsTasksByDisposingThem) {
    testkit::Harness h;
    Operation op = std::make_shared<AsyncOperation>(h.World());
    auto screen = std::make_unique<Screen>();
    Task<> wait = screen->Wait(op);
    screen->subscriptions.Add(wait.Cancellation());
    // Destroying the screen destroys its subscriptions, which disposes the cancellation and ends
    // the task before the operation completes. No frame is needed.
    screen.reset();
    op->Complete();
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_THROW(wait.Result(), engine::TaskCanceledError);
}

// Run-time state in Runtime<T> members, and what a component owns, start fresh in a clone.
class Counter : public engine::ComponentT<Counter> {
public:
    int step = 1;  // set in the scene: copied
    engine::Runtime<std::shared_ptr<Subject<int>>> changes;
    engine::Runtime<std::vector<int>> history;
    engine::Runtime<bool> busy;
    engine::Runtime<engine::Tween> pulse;
};

TEST(Runtime, ACloneCopiesSettingsButStartsItsRunTimeStateAndOwnedCallbacksFresh) {
    testkit::Harness h;
    engine::World& w = h.World();
    GameObject& original = w.CreateGameObject("Counter");
    auto& counter = original.AddComponent<Counter>();
    counter.step = 3;
    counter.changes = std::make_shared<Subject<int>>();
    counter.history.push_back(4);
    counter.busy = true;
    float scale = 0;
    counter.pulse = engine::Tweens(w).To([&] { return scale; }, [&](float v) { scale = v; }, 1.0f, 1.0f);
    auto source = std::make_shared<Subject<int>>();
    int heard = 0;
    counter.Own(source->Subscribe([&](int) { ++heard; }));

    // Cloned while the original has a stream, history, a running tween and an owned subscription,
    // so a member that leaked across would show below.
    auto& copy = *w.Instantiate(original).GetComponent<Counter>();
    EXPECT_EQ(copy.step, 3);
    EXPECT_EQ(copy.changes, nullptr);
    EXPECT_TRUE(copy.history.empty());
    EXPECT_FALSE(copy.busy);
    EXPECT_FALSE(copy.pulse.IsActive());
    EXPECT_TRUE(counter.pulse.IsActive());

    w.Destroy(&copy.GetGameObject());
    h.Step();
    source->OnNext(1);
    // One call proves two things: a second subscription made by the clone would give 2, and a
    // subscription ended along with the clone would give 0.
    EXPECT_EQ(heard, 1);
    counter.changes->OnNext(5);  // the original's stream is its own and still works
}

}  // namespace
