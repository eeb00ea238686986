/*
 * Checks coroutine tasks that wait on shared operations, on other tasks and on scene loads. A task
 * runs inside the call that creates it until it awaits something unfinished; completing or failing
 * an operation then resumes its waiters within that same call, so the tests that drive an
 * operation by hand step no frames. Values and errors pass through co_await to the awaiting task
 * or are read from the handle. An error that is neither awaited nor read ends in the world's log,
 * or on standard error when there is no world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/World.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::AsyncOperation;
using engine::Task;
using Operation = std::shared_ptr<AsyncOperation>;

struct Tasks : ::testing::Test {
    testkit::Harness h;
    engine::World& w = h.World();
    std::vector<std::string> journal;
    Operation NewOperation() { return std::make_shared<AsyncOperation>(w); }

    // Both arguments are taken by value so that the suspended coroutine owns them; a reference to
    // the temporary string made from "a" would dangle after the first await. The journal is
    // reached through the fixture, which must outlive the task.
    Task<> Waiter(std::string name, Operation op) {
        journal.push_back(name + " waits");
        co_await op;
        journal.push_back(name + " resumed");
    }
};

TEST_F(Tasks, RunAtOnceUntilTheFirstAwaitAndResumeInCompletionOrder) {
    Operation first = NewOperation(), second = NewOperation();
    Task<> a = Waiter("a", first);
    Task<> b = Waiter("b", second);
    Task<> c = Waiter("c", first);
    EXPECT_EQ(journal, (std::vector<std::string>{"a waits", "b waits", "c waits"}));
    EXPECT_FALSE(a.IsDone());
    // Completed in the reverse of creation order, so "b" comes first. "a" and "c" share one
    // operation and resume in the order in which they began to wait.
    second->Complete();
    first->Complete();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a waits", "b waits", "c waits", "b resumed", "a resumed", "c resumed"}));
    EXPECT_TRUE(a.IsDone() && b.IsDone() && c.IsDone());
}

TEST_F(Tasks, AwaitingADoneOperationContinuesWithoutWaiting) {
    Operation done = NewOperation();
    done->Complete(std::string("Level_01"));
    Task<> t = Waiter("t", done);
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(journal.back(), "t resumed");
}

Task<int> CountAfter(Operation op, int n) {
    co_await op;
    co_return n * 2;
}

// The journal is held by reference across the await, so the caller must keep it alive until the
// task ends.
Task<std::string> Outer(Operation op, std::vector<std::string>& journal) {
    const int value = co_await CountAfter(op, 21);
    journal.push_back("outer got " + std::to_string(value));
    co_return "total " + std::to_string(value);
}

TEST_F(Tasks, AwaitingAnotherTaskResumesWithItsValue) {
    Operation op = NewOperation();
    Task<std::string> t = Outer(op, journal);
    EXPECT_TRUE(journal.empty());
    // Asking for the result of a task that is still waiting throws; it neither blocks nor returns
    // an empty string.
    EXPECT_THROW(t.Result(), std::logic_error);
    op->Complete();
    EXPECT_EQ(journal, std::vector<std::string>{"outer got 42"});
    EXPECT_EQ(t.Result(), "total 42");
}

Task<std::string> SceneName(engine::World& world, const std::string& scene) {
    auto result = co_await world.LoadSceneAsync(scene);
    // The load hands back a type-erased value; the cast throws std::bad_any_cast unless it holds
    // exactly a std::string.
    co_return std::any_cast<std::string>(result);
}

TEST_F(Tasks, SceneLoadResumesOnALaterFrameWithTheSceneLoaded) {
    w.RegisterScene("Level_01", [](engine::World& world, engine::Scene&) { world.CreateGameObject("Controller"); });
    Task<std::string> t = SceneName(w, "Level_01");
    EXPECT_FALSE(t.IsDone());
    h.Step();
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), "Level_01");
    EXPECT_NE(w.GetSceneByName("Level_01"), nullptr);
}

Task<> Guarded(Operation op, std::string& caught) {
    try {
        co_await op;
    } catch (const std::exception& e) {
        caught = e.what();
    }
}

TEST_F(Tasks, AnOperationErrorIsRaisedAtTheAwait) {
    Operation op = NewOperation();
    std::string caught;
    Task<> t = Guarded(op, caught);
    op->Fail(std::make_exception_ptr(std::runtime_error("[Load Scene Exception] missing")));
    EXPECT_EQ(caught, "[Load Scene Exception] missing");
    EXPECT_TRUE(t.IsDone());
    // The coroutine caught the error itself, so the task finishes normally and has none to report.
    EXPECT_EQ(t.Error(), nullptr);
}

Task<> FailsAfter(Operation op) {
    co_await op;
    // Raised after the await, so it is stored in the task and does not escape from the Complete()
    // call that resumed it.
    throw std::runtime_error("subscriber failed");
}

Task<> Observes(Task<> inner, bool& caught) {
    try {
        co_await inner;
    } catch (const std::runtime_error&) {
        caught = true;
    }
}

TEST_F(Tasks, AnErrorNobodyObservesReachesTheWorldsLog) {
    Operation op = NewOperation();
    // Dropping the handle does not cancel the coroutine: it still resumes when the operation
    // completes.
    FailsAfter(op);  // nobody keeps the task
    EXPECT_FALSE(h.Log().Contains("subscriber failed"));
    h.ExpectError("[Exception] unobserved task error: subscriber failed");
    EXPECT_NO_THROW(op->Complete());
    EXPECT_TRUE(h.Log().Contains("[Exception] unobserved task error: subscriber failed"));
}

TEST_F(Tasks, AnErrorIsReportedWhenTheLastHandleGoesUnobserved) {
    Operation op = NewOperation();
    h.ExpectError("[Exception] unobserved task error: subscriber failed");
    {
        Task<> held = FailsAfter(op);
        op->Complete();
        // The error exists by now, but the live handle could still read it, so the report waits
        // until the handle is destroyed at the closing brace.
        EXPECT_FALSE(h.Log().Contains("subscriber failed"));
    }
    EXPECT_TRUE(h.Log().Contains("unobserved task error: subscriber failed"));
}

TEST_F(Tasks, AnObservedErrorIsNotReported) {
    Operation op = NewOperation();
    bool caught = false;
    {
        // The two ways to observe an error: reading it from the handle, and awaiting the task from
        // another one. Both handles end before the log is checked, since that is when a report
        // would be made.
        Task<> read = FailsAfter(op);
        Task<> awaited = Observes(FailsAfter(op), caught);
        op->Complete();
        EXPECT_NE(read.Error(), nullptr);
    }
    EXPECT_TRUE(caught);
    EXPECT_FALSE(h.Log().Contains("unobserved"));
}

Task<> ThrowsAtOnce() {
    throw std::runtime_error("before any await");
    // Unreachable, but its presence makes the function a coroutine. Without it the exception would
    // go straight to the caller and not into the task.
    co_return;
}

TEST(TaskWithoutWorld, AnUnobservedErrorGoesToStandardError) {
    ::testing::internal::CaptureStderr();
    ThrowsAtOnce();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("unobserved task error: before any await"),
              std::string::npos);
}

TEST(TaskWithoutWorld, ATaskWaitingWhenItsWorldGoesIsDropped) {
    // Declared outside the block so that the handle, the journal and the operation all outlive the
    // world.
    Task<std::string> outer;
    std::vector<std::string> journal;
    Operation op;
    {
        testkit::Harness h;
        op = std::make_shared<AsyncOperation>(h.World());
        outer = Outer(op, journal);
    }
    // Releasing the operation after its world has gone must not resume the waiter, which would
    // write to the journal.
    op.reset();
    EXPECT_FALSE(outer.IsDone());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
