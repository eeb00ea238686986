/*
 * Checks that the test harness itself fails a test on error lines nobody declared, and on declared
 * ones that never come. Each helper function commits one offence with a Harness of its own, and
 * EXPECT_NONFATAL_FAILURE runs it, demanding exactly one failure whose message contains the given
 * text. The harness is local to the helper so that it is also torn down inside the checked
 * statement.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/World.h"
#include "tests/testkit/Harness.h"

namespace {

struct ThrowsInUpdate : engine::ComponentT<ThrowsInUpdate> {
    void Update() override { throw std::runtime_error("update broke"); }
};

struct ThrowsWhenDestroyed : engine::ComponentT<ThrowsWhenDestroyed> {
    void OnDestroy() override { throw std::runtime_error("teardown broke"); }
};

void LogAnError() {
    testkit::Harness h;
    // The ordinary line must not count: a second failure would break the expectation of exactly
    // one.
    h.Log().Info("an ordinary line");
    h.Log().Error("[Probe] something went wrong");
}

void SwallowAnException() {
    testkit::Harness h;
    h.World().CreateGameObject("Thrower").AddComponent<ThrowsInUpdate>();
    h.Step();
}

// Nothing destroys the object before the function returns, so the error is logged only while the
// harness goes. A check made before the world's teardown would miss it.
void BreakWhileTheWorldGoes() {
    testkit::Harness h;
    h.World().CreateGameObject("Fragile").AddComponent<ThrowsWhenDestroyed>();
    h.Step();
}

void DeclareAnErrorThatNeverComes() {
    testkit::Harness h;
    h.ExpectError("[Probe] never logged");
    h.Step();
}

// Clearing comes last, so the harness must have noted the error apart from the captured lines.
void ClearTheCaptureAfterAnError() {
    testkit::Harness h;
    h.Log().Error("[Probe] hidden");
    h.Log().ClearCapture();
}

TEST(HarnessStrictness, AnUndeclaredErrorLineFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(LogAnError(), "unexpected error line: [Probe] something went wrong");
}

TEST(HarnessStrictness, AnExceptionTheWorldCaughtFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(SwallowAnException(), "unexpected error line: [Exception] Update of Thrower: update broke");
}

TEST(HarnessStrictness, ErrorsWhileTheWorldIsTornDownAreChecked) {
    EXPECT_NONFATAL_FAILURE(BreakWhileTheWorldGoes(), "[Exception] OnDestroy of Fragile: teardown broke");
}

TEST(HarnessStrictness, ClearingTheCaptureHidesNoError) {
    EXPECT_NONFATAL_FAILURE(ClearTheCaptureAfterAnError(), "unexpected error line: [Probe] hidden");
}

TEST(HarnessStrictness, ADeclaredErrorMustAppear) {
    EXPECT_NONFATAL_FAILURE(DeclareAnErrorThatNeverComes(), "\"[Probe] never logged\"; none was logged");
}

// One declaration must cover both probe lines, and a part of a line is enough: "update broke"
// stands for the longer line that begins with [Exception].
TEST(HarnessStrictness, DeclaredErrorsPassAndCoverEveryMatchingLine) {
    testkit::Harness h;
    h.ExpectError("[Probe] expected");
    h.ExpectError("update broke");
    h.Log().Error("[Probe] expected, once");
    h.Log().Error("[Probe] expected, twice");
    h.World().CreateGameObject("Thrower").AddComponent<ThrowsInUpdate>();
    h.Step(2);
}

TEST(HarnessStrictness, AWatchOnABareLogChecksToo) {
    // The watch is declared after the log and is therefore destroyed first, while the log it
    // refers to still exists. The inner block ends both before the macro looks for the failure.
    EXPECT_NONFATAL_FAILURE(
        {
            engine::Log log;
            testkit::ErrorWatch watch(log);
            log.Error("[Probe] bare");
        },
        "unexpected error line: [Probe] bare");
}

}  // namespace
