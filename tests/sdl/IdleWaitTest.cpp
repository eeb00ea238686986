// A window with nothing to do sleeps until the next event or the next thing due, and hands the time slept to
// the world before the next frame; a window that sleeps still wakes for its timers and shows what they change.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "engine/RxFrame.h"
#include "engine/sdl/IdleWait.h"
#include "engine/sdl/Runner.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::Time;
using engine::sdl::IdleWait;

struct Frame {
    bool changed;
    double idleFor;
    double wait;  // what the loop is told
};

struct Stretch {
    const char* name;
    std::vector<Frame> frames;
    // The longest wait the loop allows (a host that paces the loop allows any).
    double longest = IdleWait::kLongestWait;
};

void PrintTo(const Stretch& s, std::ostream* os) { *os << s.name; }

const Stretch kStretches[] = {
    {"ASecondQuietFrameSleepsAtMostTheLongestWait",
     {{true, Time::kForever, 0}, {false, Time::kForever, 0}, {false, Time::kForever, IdleWait::kLongestWait}}},
    {"SleepsUntilWhatIsDue", {{false, 0.2, 0}, {false, 0.2, 0.2}, {false, 0.05, 0.05}}},
    {"WhatIsDueWithinAFrameIsNoSleep", {{false, 0.01, 0}, {false, 0.01, 0}, {false, 0, 0}}},
    {"AChangedPictureStartsTheCountAgain",
     {{false, 1, 0}, {false, 1, 0.5}, {true, 1, 0}, {false, 1, 0}, {false, 1, 0.5}}},
    {"AHostThatPacesTheLoopWaitsForAsLongAsNothingIsDue",
     {{false, Time::kForever, 0}, {false, Time::kForever, Time::kForever}, {false, 3, 3}},
     Time::kForever},
};

class IdleWaits : public ::testing::TestWithParam<Stretch> {};

TEST_P(IdleWaits, SleepOnlyAfterTwoQuietFramesAndNoLongerThanWhatIsDue) {
    IdleWait idle;
    int n = 0;
    for (const Frame& f : GetParam().frames)
        EXPECT_EQ(idle.AfterFrame(f.changed, f.idleFor, GetParam().longest), f.wait) << "frame " << ++n;
}

INSTANTIATE_TEST_SUITE_P(Stretches, IdleWaits, ::testing::ValuesIn(kStretches),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(IdleWaitCatchUp, TheTimeSleptGoesToTheWorldButOneFrame) {
    EXPECT_DOUBLE_EQ(IdleWait::CatchUp(0.5), 0.5 - IdleWait::kFramePeriod);
    EXPECT_EQ(IdleWait::CatchUp(IdleWait::kFramePeriod / 2), 0);
}

// Turns the panel red on a timer, looks at the window on a later one and then quits.
class TimedChange : public engine::ComponentT<TimedChange> {
public:
    engine::Image* panel = nullptr;
    std::optional<glm::ivec3> shown;
    double changedAt = -1;

protected:
    void Start() override {
        Own(engine::Timer(GetWorld(), 0.3)->Subscribe([this] {
            panel->color = {1, 0, 0, 1};
            changedAt = GetWorld().GetTime().GameTime();
        }));
        Own(engine::Timer(GetWorld(), 0.6)->Subscribe([this] {
            shown = sdltest::ShownAt(270, 480);
            GetWorld().RequestQuit();
        }));
    }
};

TEST(IdleWindow, SleepsBetweenItsTimersAndStillShowsWhatTheyChange) {
    sdltest::UseOffscreenWindows();
    testkit::Harness harness;
    engine::World& world = harness.World();
    TimedChange* change = nullptr;
    world.RegisterScene("Timed", [&](engine::World& w, engine::Scene&) {
        engine::Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        engine::Image& panel = sdltest::AddImage(w, "Panel", canvas.GetTransform(), {340, 860, 400, 200}, {1, 1, 1, 1});
        change = &w.CreateGameObject("Change").AddComponent<TimedChange>();
        change->panel = &panel;
    });
    world.LoadScene("Timed");
    engine::sdl::RunOptions options;
    options.window = sdltest::kTestWindow;
    options.fonts = sdltest::Fonts();
    const engine::sdl::RunResult result = engine::sdl::Runner(options).Run(world);
    ASSERT_TRUE(change->shown) << "no window to look at";
    EXPECT_TRUE(sdltest::ColorNear(glm::ivec4(*change->shown, 255), {255, 0, 0}));
    EXPECT_GE(change->changedAt, 0.3);
    // Each sleep is handed to the world as a step of its own, which no frame of the loop counts.
    EXPECT_GT(world.GetTime().FrameCount(), result.framesRun);
}

}  // namespace
