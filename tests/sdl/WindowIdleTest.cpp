// A window whose picture stays the same is not drawn again, and a change after such an idle stretch reaches it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/sdl/EventInjector.h"
#include "engine/sdl/Runner.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

// Looks at the window as a player would: the panel's colour early on, then after it turned red late in a
// stretch of frames in which nothing changed.
class Watcher : public ComponentT<Watcher> {
public:
    Image* panel = nullptr;
    std::optional<glm::ivec3> early, late;

protected:
    void Update() override {
        const int64_t frame = GetWorld().GetTime().FrameCount();
        if (frame == 3) early = sdltest::ShownAt(270, 480);
        if (frame == 24) panel->color = {1, 0, 0, 1};
        if (frame == 27) late = sdltest::ShownAt(270, 480);
    }
};

TEST(WindowRun, AChangeAfterAnIdleStretchIsShown) {
    sdltest::UseOffscreenWindows();
    testkit::Harness harness;
    World& world = harness.World();
    Watcher* watcher = nullptr;
    world.RegisterScene("Idle", [&](World& w, Scene&) {
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        Image& panel = sdltest::AddImage(w, "Panel", canvas.GetTransform(), {340, 860, 400, 200}, {1, 1, 1, 1});
        watcher = &w.CreateGameObject("Watcher").AddComponent<Watcher>();
        watcher->panel = &panel;
    });
    world.LoadScene("Idle");
    sdl::RunOptions options;
    options.window = sdltest::kTestWindow;
    options.frames = 28;
    options.fonts = sdltest::Fonts();
    options.fixedDeltaInWindow = true;
    sdl::Runner(options).Run(world);
    ASSERT_TRUE(watcher->early && watcher->late) << "no window to look at";
    EXPECT_TRUE(sdltest::ColorNear(glm::ivec4(*watcher->early, 255), {255, 255, 255}));
    EXPECT_TRUE(sdltest::ColorNear(glm::ivec4(*watcher->late, 255), {255, 0, 0}));
}

TEST(WindowRun, AnIdleWindowSteppedByItsHostPassesOverFramesUntilAnEventComes) {
    sdltest::UseOffscreenWindows();
    testkit::Harness harness;
    World& world = harness.World();
    world.RegisterScene("Still", [](World& w, Scene&) {
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        sdltest::AddImage(w, "Panel", canvas.GetTransform(), {340, 860, 400, 200}, {1, 1, 1, 1});
    });
    world.LoadScene("Still");
    sdl::RunOptions options;
    options.window = sdltest::kTestWindow;
    options.fonts = sdltest::Fonts();
    sdl::Runner runner(options);
    auto run = runner.Begin(world);
    // A browser calls back at its display's rate and cannot be made to sleep: the still picture is drawn, two
    // quiet frames follow, and the calls after them take no frame.
    for (int call = 0; call < 12; ++call) ASSERT_TRUE(run->Step());
    const int64_t idleFrames = world.GetTime().FrameCount();
    EXPECT_LT(idleFrames, 12);
    EXPECT_GE(idleFrames, 3);
    ASSERT_TRUE(sdl::EventInjector::Mouse(ePointerAction::Move, {100, 100}));
    ASSERT_TRUE(run->Step());
    EXPECT_EQ(world.GetTime().FrameCount(), idleFrames + 1) << "an event wakes the next call";
    run->Finish();
}

}  // namespace
