// The window system's events as the game receives them: pause and resume, quit, the Escape key, and the pointer
// in reference pixels, also in a resized window. Events are put into SDL's real queue and drained by the pump the
// window uses.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/sdl/EventInjector.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/WindowScreen.h"
#include "tests/sdl/Notifications.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
using sdl::eWindowSignal;
using sdltest::Notifications;

// Gives each test a world whose one scene holds a listener that records the notifications it
// receives, and a pump bound to that world. LoadScene runs the scene's builder before it returns,
// so the listener pointer is set once the constructor ends.
class PumpFixture : public ::testing::Test {
protected:
    PumpFixture() {
        _harness.World().RegisterScene("Pump", [this](World& w, Scene&) {
            _notifications = &w.CreateGameObject("Listener").AddComponent<Notifications>();
        });
        _harness.World().LoadScene("Pump");
    }
    World& GetWorld() { return _harness.World(); }

    testkit::Harness _harness;
    Notifications* _notifications = nullptr;
    // Must stay declared after the harness: members are built in declaration order, and the pump
    // is given the harness's world.
    sdl::EventPump _pump{_harness.World()};
};

using EventPumpPause = PumpFixture;

// Each row queues its signals together and drains them with one Pump call. In the row where
// minimizing also loses focus, four signals yield one pause and one resume. The row after it shows
// why the order counts: a restore alone does not resume while focus is still missing.
TEST_F(EventPumpPause, FocusAndMinimizeMapToOnePauseAndOneResume) {
    const struct {
        const char* what;
        std::vector<eWindowSignal> signals;
        std::vector<std::string> expected;
    } cases[] = {
        {"focus lost, regained", {eWindowSignal::FocusLost, eWindowSignal::FocusGained}, {"pause", "resume"}},
        {"minimized, restored", {eWindowSignal::Minimized, eWindowSignal::Restored}, {"pause", "resume"}},
        {"minimizing also loses focus",
         {eWindowSignal::FocusLost, eWindowSignal::Minimized, eWindowSignal::Restored, eWindowSignal::FocusGained},
         {"pause", "resume"}},
        {"restored without focus stays paused",
         {eWindowSignal::Minimized, eWindowSignal::FocusLost, eWindowSignal::Restored},
         {"pause"}},
        {"app sent to the background",
         {eWindowSignal::EnterBackground, eWindowSignal::EnterForeground},
         {"pause", "resume"}},
        {"focus regained while focused", {eWindowSignal::FocusGained}, {}},
    };
    for (const auto& c : cases) {
        // A new pump for each row, because one row ends paused and that state would carry over
        // into the next.
        sdl::EventPump pump(GetWorld());
        _notifications->received.clear();
        for (eWindowSignal s : c.signals) ASSERT_TRUE(sdl::EventInjector::Window(s));
        // None of these signals is a request to quit.
        EXPECT_FALSE(pump.Pump({}));
        EXPECT_EQ(_notifications->received, c.expected) << c.what;
    }
}

TEST_F(PumpFixture, CloseAndQuitAskToQuit) {
    for (eWindowSignal s : {eWindowSignal::Close, eWindowSignal::Quit}) {
        // Since a quit stays asked, a shared pump would let the second signal pass on the strength
        // of the first.
        sdl::EventPump pump(GetWorld());
        ASSERT_TRUE(sdl::EventInjector::Window(s));
        EXPECT_TRUE(pump.Pump({}));
        // Nothing was queued since the last call, so this answer comes from what the pump
        // remembers.
        EXPECT_TRUE(pump.Pump({})) << "a quit once asked stays asked";
    }
    EXPECT_TRUE(_notifications->received.empty()) << "the pump only reports a quit; the run loop notifies";
}

TEST_F(PumpFixture, MouseReachesTheReferenceScreenWithYUp) {
    // A high-density window: 540 x 960 points, 1080 x 1920 pixels; then a wide one with bars.
    sdl::PointerMapping dense;
    // Mouse events arrive in window points while the picture is laid out in output pixels, here
    // two pixels to a point. The point (270, 480) is pixel (540, 960), and with y turned upward it
    // is 1920 - 960 = 960 in reference pixels.
    dense.windowSize = {540, 960};
    dense.outputSize = {1080, 1920};
    dense.letterbox = sdl::Letterbox::Fit(1080, 1920, 1080, 1920);
    sdl::PointerMapping wide;
    wide.windowSize = wide.outputSize = {1000, 960};
    // The scale is the smaller of 1000 / 1080 and 960 / 1920, so 0.5. Window x 500 lies 270 pixels
    // into the picture, which is 540 in reference pixels.
    wide.letterbox = sdl::Letterbox::Fit(1080, 1920, 1000, 960);
    const struct {
        sdl::PointerMapping mapping;
        glm::vec2 window;
        glm::vec2 reference;
    } cases[] = {
        {dense, {270, 480}, {540, 960}},
        {dense, {0, 0}, {0, 1920}},
        {dense, {540, 960}, {1080, 0}},
        // 540 pixels of picture centred in 1000: 230 on the left is the screen's left edge.
        {wide, {230, 960}, {0, 0}},
        {wide, {500, 0}, {540, 1920}},
    };
    Input& input = GetWorld().System<Input>();
    for (const auto& c : cases) {
        ASSERT_TRUE(sdl::EventInjector::Mouse(ePointerAction::Move, c.window));
        // The mapping is passed on each call, so one pump can serve both windows.
        _pump.Pump(c.mapping);
        GetWorld().Step(1.0 / 60);
        EXPECT_NEAR(input.MousePosition().x, c.reference.x, 0.5f);
        EXPECT_NEAR(input.MousePosition().y, c.reference.y, 0.5f);
    }
}

TEST_F(PumpFixture, FirstFingerIsThePointerAndOthersAreIgnored) {
    sdl::PointerMapping mapping;
    mapping.windowSize = mapping.outputSize = {1080, 1920};
    mapping.letterbox = sdl::Letterbox::Fit(1080, 1920, 1080, 1920);
    Input& input = GetWorld().System<Input>();
    // SDL gives finger positions as fractions of the window with y downward: 0.25 x 1080 = 270 and
    // (1 - 0.75) x 1920 = 480. The last argument is the finger's id, which tells the two touches
    // apart.
    ASSERT_TRUE(sdl::EventInjector::Finger(ePointerAction::Down, {0.25f, 0.75f}, 7));
    ASSERT_TRUE(sdl::EventInjector::Finger(ePointerAction::Down, {0.9f, 0.1f}, 8));
    _pump.Pump(mapping);
    GetWorld().Step(1.0 / 60);
    EXPECT_TRUE(input.GetMouseButtonDown());
    // Had the second finger taken over, x would be 0.9 x 1080 = 972.
    EXPECT_NEAR(input.MousePosition().x, 270.0f, 0.5f);
    EXPECT_NEAR(input.MousePosition().y, 480.0f, 0.5f);
    ASSERT_TRUE(sdl::EventInjector::Finger(ePointerAction::Up, {0.9f, 0.1f}, 8));
    _pump.Pump(mapping);
    GetWorld().Step(1.0 / 60);
    EXPECT_TRUE(input.GetMouseButton()) << "the second finger's release let go of the pointer";
    // The first finger lifts away from where it landed; its id, not its position, ends the press.
    ASSERT_TRUE(sdl::EventInjector::Finger(ePointerAction::Up, {0.3f, 0.7f}, 7));
    _pump.Pump(mapping);
    GetWorld().Step(1.0 / 60);
    EXPECT_TRUE(input.GetMouseButtonUp());
}

TEST_F(PumpFixture, EscapeOrTheBackButtonIsOneEscapePressAndRepeatsOrOtherKeysAreNone) {
    // Builds a key press directly as an SDL event, for keys sent by their SDL code. The inner
    // lambda copies the code because it is called after this one has returned. SDL_PushEvent
    // copies the event into the queue, so a local one is enough, and it returns 1 only when the
    // event was added, not when a filter dropped it.
    const auto raw = [](SDL_Keycode sym) {
        return [sym] {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = sym;
            return SDL_PushEvent(&e) == 1;
        };
    };
    const struct {
        const char* what;
        std::function<bool()> press;
        bool escape;
    } cases[] = {
        {"Escape", [] { return sdl::EventInjector::Key(eKey::Escape); }, true},
        {"a phone's back button", raw(SDLK_AC_BACK), true},
        {"Escape held down, repeating", [] { return sdl::EventInjector::Key(eKey::Escape, true); }, false},
        {"another key", raw(SDLK_a), false},
    };
    Input& input = GetWorld().System<Input>();
    for (const auto& c : cases) {
        ASSERT_TRUE(c.press()) << c.what;
        // Only key events are queued here, so an empty pointer mapping will do.
        _pump.Pump({});
        GetWorld().Step(1.0 / 60);
        EXPECT_EQ(input.GetKeyDown(eKey::Escape), c.escape) << c.what;
        // A step with no new events: the press must be gone, which also keeps it from leaking into
        // the next row.
        GetWorld().Step(1.0 / 60);
        EXPECT_FALSE(input.GetKeyDown(eKey::Escape)) << c.what << ": down for its own frame only";
    }
}

// Acts as the desktop inside a windowed run: clicks at a window point on one frame, closes the window later.
class Desktop : public ComponentT<Desktop> {
public:
    // In window points with y downward, unlike the reference pixels that place the button.
    glm::vec2 clickAt{0.0f};
    int64_t clickFrame = 2;
    int64_t closeFrame = 5;

protected:
    void Update() override {
        // The events are queued from inside a step, so the run loop receives them when it next
        // pumps, just as it would real ones.
        const int64_t frame = GetWorld().GetTime().FrameCount();
        if (frame == clickFrame) {
            sdl::EventInjector::Mouse(ePointerAction::Down, clickAt);
            sdl::EventInjector::Mouse(ePointerAction::Up, clickAt);
        }
        if (frame == closeFrame) sdl::EventInjector::Window(eWindowSignal::Close);
    }
};

TEST(WindowRun, MouseClicksAButtonAndClosingTheWindowQuitsCleanly) {
    sdltest::UseOffscreenWindows();
    testkit::Harness harness;
    World& world = harness.World();
    Button* button = nullptr;
    Notifications* notifications = nullptr;
    world.RegisterScene("Window", [&](World& w, Scene&) {
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        // The rectangle is x, y, width and height in reference pixels, so it spans 340 to 740 by
        // 860 to 1060 and its centre is (540, 960).
        button = &sdltest::AddImage(w, "Button", canvas.GetTransform(), {340, 860, 400, 200}, {1, 1, 1, 1})
                      .GetGameObject()
                      .AddComponent<Button>();
        notifications = &w.CreateGameObject("Listener").AddComponent<Notifications>();
        // The window's centre, in window points, is the screen's centre.
        w.CreateGameObject("Desktop").AddComponent<Desktop>().clickAt = {270, 480};
    });
    world.LoadScene("Window");
    int clicks = 0;
    auto subscription = button->OnClickAsObservable()->Subscribe([&](Unit) { ++clicks; });
    sdl::RunOptions options;
    options.window = sdltest::kTestWindow;
    // Only an upper bound: if the close were missed, the run would still end and the frame count
    // below would fail.
    options.frames = 100;
    options.fonts = sdltest::Fonts();
    options.fixedDeltaInWindow = true;
    const sdl::RunResult result = sdl::Runner(options).Run(world);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(result.quitByRequest);
    // The close is queued during frame 5, and the run ends without starting a sixth.
    EXPECT_EQ(result.framesRun, 5);
    // Comparing the whole list also rules out a second quit or a stray pause.
    EXPECT_EQ(notifications->received, std::vector<std::string>{"quit"});
}

TEST(WindowResize, APointerAtTheButtonsLetterboxedPlaceClicksItAndTheBarsClickNothing) {
    sdltest::UseOffscreenWindows();
    testkit::Harness harness;
    World& world = harness.World();
    Button* button = nullptr;
    world.RegisterScene("Resize", [&](World& w, Scene&) {
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        // Near the top-left corner, where a stretched picture would miss it: centre (140, 1775).
        button = &sdltest::AddImage(w, "CornerButton", canvas.GetTransform(), {40, 1700, 200, 150}, {1, 1, 1, 1})
                      .GetGameObject()
                      .AddComponent<Button>();
    });
    world.LoadScene("Resize");
    int clicks = 0;
    auto subscription = button->OnClickAsObservable()->Subscribe([&](Unit) { ++clicks; });
    sdl::WindowScreen screen(sdltest::kTestWindow, "Brinvale", sdltest::Fonts());
    sdl::EventPump pump(world);
    // The button's centre is 1920 - 1775 = 145 reference pixels below the top. In the wide window
    // that gives x = 230 + 140 x 0.5 = 300 and y = 145 x 0.5 = 72.5, rounded to 73. In the tall
    // one y = 220 + 72.5, rounded to 293. In the small one the scale is 0.25 and the side bars are
    // 165 wide, so x = 165 + 35 = 200 and y is about 36.
    const struct {
        const char* what;
        glm::ivec2 size;
        // The button's centre in window points, and a point beside the picture (or, without bars, beside the button).
        glm::vec2 onButton;
        // At full size there are no bars; 600 lies well right of the button, whose right edge is
        // at 240.
        glm::vec2 besides;
    } cases[] = {
        // Half scale, 230 points of bar on either side.
        {"wide", {1000, 960}, {300, 73}, {100, 73}},
        // Half scale, 220 points of bar above and below.
        {"tall", {540, 1400}, {70, 293}, {70, 100}},
        {"full size", {1080, 1920}, {140, 145}, {600, 145}},
        // A quarter: 270 x 480 of picture in the middle of 600 x 480.
        {"small and wide", {600, 480}, {200, 36}, {50, 36}},
    };
    for (const auto& c : cases) {
        screen.Resize(c.size.x, c.size.y);
        // Drains the resize event before any click, so that the repaint request can be checked on
        // its own.
        pump.Pump(screen.Mapping(world));
        EXPECT_TRUE(pump.TakeRepaint()) << c.what << ": a resize redraws the window";
        // Taken again after the resize has been pumped; the clicks below depend on the letterbox
        // of the new size.
        const sdl::PointerMapping mapping = screen.Mapping(world);
        EXPECT_EQ(mapping.windowSize, glm::vec2(c.size)) << c.what;
        for (const glm::vec2 at : {c.onButton, c.besides}) {
            ASSERT_TRUE(sdl::EventInjector::Mouse(ePointerAction::Down, at));
            ASSERT_TRUE(sdl::EventInjector::Mouse(ePointerAction::Up, at));
            pump.Pump(mapping);
            // Press and release were pumped together, so this one step has to deliver the whole
            // click.
            world.Step(1.0 / 60);
        }
        EXPECT_EQ(clicks, 1) << c.what;
        // Reset so that every size is held to exactly one click of its own.
        clicks = 0;
        EXPECT_TRUE(screen.Draw(world)) << c.what;
    }
}

TEST(HeadlessRun, StopRequestEndsTheRunWithOneQuitNotification) {
    testkit::Harness harness;
    World& world = harness.World();
    Notifications* notifications = nullptr;
    world.RegisterScene("Stop", [&](World& w, Scene&) {
        notifications = &w.CreateGameObject("Listener").AddComponent<Notifications>();
    });
    world.LoadScene("Stop");
    sdl::RunOptions options;
    options.window = sdltest::kTestWindow;
    options.headless = true;
    options.fonts = sdltest::Fonts();
    // The frame count reaches 4 after four steps, and the run must stop before a fifth. The lambda
    // refers to the world, which outlives the run.
    options.stopRequested = [&] { return world.GetTime().FrameCount() >= 4; };
    const sdl::RunResult result = sdl::Runner(options).Run(world);
    EXPECT_EQ(result.framesRun, 4);
    // Tells a requested stop apart from a run that simply used up its frames.
    EXPECT_TRUE(result.quitByRequest);
    EXPECT_EQ(notifications->received, std::vector<std::string>{"quit"});
}

TEST(HeadlessRun, WallClockFollowsFrameTime) {
    testkit::Harness harness;
    World& world = harness.World();
    world.RegisterScene("Clock", [](World&, Scene&) {});
    world.LoadScene("Clock");
    sdl::RunOptions options;
    options.window = sdltest::kTestWindow;
    options.headless = true;
    options.frames = 30;
    options.fixedDelta = 0.05;
    options.fonts = sdltest::Fonts();
    sdl::Runner(options).Run(world);
    // The clock must advance by simulated time, however fast the frames really ran: 30 frames of
    // 0.05 s are 1.5 s, the 1500 ms added to the expected start below.
    const auto first = world.GetTime().Now();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(first.time_since_epoch()).count(),
              1735689600LL * 1000 + 1500);
}

}  // namespace
