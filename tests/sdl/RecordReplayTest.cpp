// Recording what a player's mouse did in a window and playing it back headless: the same snapshots frame by
// frame, and a header that says how exact the replay is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Button.h"
#include "engine/Snapshot.h"
#include "engine/sdl/EventInjector.h"
#include "engine/sdl/Runner.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts the clicks of its button into its label and wanders by the world's random numbers, and far on Escape.
class ClickCounter : public ComponentT<ClickCounter> {
public:
    Ref<Text> label;
    void Describe(nlohmann::json& fields) const override { fields["drift"] = _drift; }

protected:
    void Start() override {
        Own(GetComponent<Button>()->OnClickAsObservable()->Subscribe(
            [this](Unit) { label->text = std::to_string(++_clicks); }));
    }
    void Update() override {
        if (GetWorld().System<Input>().GetMouseButton()) _drift += GetWorld().GetRandom().Range(0, 10);
        if (GetWorld().System<Input>().GetKeyDown(eKey::Escape)) _drift += 1000;
    }

private:
    int _clicks = 0;
    int _drift = 0;
};

// Plays the desktop in a windowed run: a press, a drag and a click with the mouse, in window points, and Escape.
class MousePlayer : public ComponentT<MousePlayer> {
public:
    bool active = false;

protected:
    void Update() override {
        if (!active) return;
        const int64_t frame = GetWorld().GetTime().FrameCount();
        const glm::vec2 centre(270.0f, 480.0f);
        if (frame == 3) sdl::EventInjector::Mouse(ePointerAction::Down, centre + glm::vec2(0, 1));
        if (frame >= 4 && frame < 8)
            sdl::EventInjector::Mouse(ePointerAction::Move, centre + glm::vec2(3.0f * static_cast<float>(frame), 0));
        if (frame == 8) sdl::EventInjector::Mouse(ePointerAction::Up, centre + glm::vec2(1, 0));
        if (frame == 10) sdl::EventInjector::Key(eKey::Escape);
        if (frame == 12) {
            sdl::EventInjector::Mouse(ePointerAction::Down, centre);
            sdl::EventInjector::Mouse(ePointerAction::Up, centre);
        }
    }
};

void BuildScene(World& world, bool playMouse) {
    world.RegisterScene("Play", [playMouse](World& w, Scene&) {
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        GameObject& button =
            sdltest::AddImage(w, "CountButton", canvas.GetTransform(), {340, 760, 400, 400}, {1, 1, 1, 1})
                .GetGameObject();
        button.AddComponent<Button>();
        Text& label = sdltest::AddElement(w, "Label", button.GetTransform(), {0, 0, 400, 400}).AddComponent<Text>();
        button.AddComponent<ClickCounter>().label = &label;
        w.CreateGameObject("Desktop").AddComponent<MousePlayer>().active = playMouse;
    });
    world.LoadScene("Play");
}

class RecordReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // A window without a display: SDL's offscreen video driver drawing into the window's memory.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A windowed session of 20 frames with seed 7, a snapshot every frame into the folder `dumps`.
    sdl::RunOptions WindowSession(bool fixedDt, const char* dumps) const {
        sdl::RunOptions options;
        options.window = sdltest::kTestWindow;
        options.frames = 20;
        options.fonts = sdltest::Fonts();
        options.fixedDeltaInWindow = fixedDt;
        options.seed = 7;
        options.dumpDir = _dir.Path() / dumps;
        options.dumpEvery = 1;
        return options;
    }
    // The window session with the mouse played (SDL reports whole window points), recorded.
    void RecordWindowSession(bool fixedDt) {
        testkit::Harness harness;
        BuildScene(harness.World(), true);
        sdl::RunOptions options = WindowSession(fixedDt, "window");
        options.record = _dir.Path() / "session.txt";
        sdl::Runner(options).Run(harness.World());
        EXPECT_EQ(Snapshot::Take(harness.World())["objects"][2]["components"]["Text"]["text"], "2")
            << "both presses released on the button clicked it";
    }
    testkit::TempDir _dir;
};

TEST_F(RecordReplay, WindowSessionWithFixedFrameTimeReplaysHeadlessToTheSameSnapshots) {
    RecordWindowSession(true);
    const std::string recording = ReadFile(_dir.Path() / "session.txt");
    EXPECT_NE(recording.find("# seed 7"), std::string::npos) << recording;
    EXPECT_NE(recording.find("(fixed)"), std::string::npos) << recording;
    // Window points land on the reference screen at twice their size, y up; each event on the frame it arrived.
    EXPECT_NE(recording.find("\n4 down 540 958\n5 move 564 960\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\n13 down 540 960\n13 up 540 960\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\n11 key escape\n"), std::string::npos) << recording;

    testkit::Harness replay;
    BuildScene(replay.World(), false);
    sdl::RunOptions options;
    options.window = sdltest::kTestWindow;
    options.headless = true;
    options.frames = 20;
    options.fonts = sdltest::Fonts();
    options.script = sdl::PointerScript::Load(_dir.Path() / "session.txt");
    options.dumpDir = _dir.Path() / "headless";
    options.dumpEvery = 1;
    options.record = _dir.Path() / "replayed.txt";
    sdl::Runner(options).Run(replay.World());

    for (int frame = 1; frame <= 20; ++frame) {
        const std::string window = ReadFile(Snapshot::FrameFileName(_dir.Path() / "window", frame));
        ASSERT_FALSE(window.empty()) << frame;
        EXPECT_EQ(ReadFile(Snapshot::FrameFileName(_dir.Path() / "headless", frame)), window) << "frame " << frame;
    }
    // The replay received exactly the recorded events.
    const auto events = [](const std::string& text) { return text.substr(text.find("\n# FRAME")); };
    EXPECT_EQ(events(ReadFile(_dir.Path() / "replayed.txt")), events(recording));
}

TEST_F(RecordReplay, AWindowRunTakenFrameByFrameByItsHostIsTheSameRun) {
    RecordWindowSession(true);

    testkit::Harness stepped;
    BuildScene(stepped.World(), true);
    sdl::RunOptions options = WindowSession(true, "stepped");
    options.dumpScene = _dir.Path() / "stepped-last.json";
    sdl::Runner runner(options);
    auto run = runner.Begin(stepped.World());
    int steps = 0;
    while (run->Step()) ++steps;
    EXPECT_EQ(steps, 20);
    EXPECT_FALSE(run->Step()) << "a finished run takes no more frames";
    EXPECT_FALSE(stepped.World().QuitRequested()) << "quit is told when the host finishes the run";
    const sdl::RunResult result = run->Finish();
    EXPECT_EQ(result.framesRun, 20);
    EXPECT_TRUE(stepped.World().QuitRequested());

    for (int frame = 1; frame <= 20; ++frame)
        EXPECT_EQ(ReadFile(Snapshot::FrameFileName(_dir.Path() / "stepped", frame)),
                  ReadFile(Snapshot::FrameFileName(_dir.Path() / "window", frame)))
            << "frame " << frame;
    EXPECT_EQ(ReadFile(_dir.Path() / "stepped-last.json"),
              ReadFile(Snapshot::FrameFileName(_dir.Path() / "window", 20)));
}

TEST_F(RecordReplay, MeasuredFrameTimeSaysTheReplayIsApproximate) {
    RecordWindowSession(false);
    const std::string recording = ReadFile(_dir.Path() / "session.txt");
    EXPECT_NE(recording.find("approximate"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("(fixed)"), std::string::npos) << recording;
}

}  // namespace
