// The scripted finger: its line format (pointer and key lines), its errors, and a headless run whose script clicks a
// button and presses a key.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Button.h"
#include "engine/sdl/PointerScript.h"
#include "engine/sdl/Runner.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

// Four things get skipped here: a whole-line comment, a blank line, a trailing comment and a
// leading tab. Three events remain, two of them on frame 4, so equal frames are accepted and
// events keep the order of their lines.
TEST(PointerScript, ReadsEventsWithCommentsAndBlankLines) {
    const auto script =
        sdl::PointerScript::Parse("# a tap\n\n3 down 540 960.5  # press\n4 move 541 961\n\t4 up 541 961\n", "tap.txt");
    ASSERT_EQ(script.Events().size(), 3u);
    EXPECT_EQ(script.Events()[0].frame, 3);
    EXPECT_EQ(script.Events()[0].action, ePointerAction::Down);
    EXPECT_FLOAT_EQ(script.Events()[0].position.y, 960.5f);
    EXPECT_EQ(script.Events()[1].action, ePointerAction::Move);
    EXPECT_EQ(script.Events()[2].action, ePointerAction::Up);
    EXPECT_EQ(script.Events()[2].frame, 4);
}

// Covers a byte order mark before the first line, CRLF line ends, a leading plus sign on a frame
// or a coordinate, and exponent notation, where -1.5e2 must read as -150.
TEST(PointerScript, ReadsWhatEditorsAndSpreadsheetsWrite) {
    // The mark is a string literal of its own because a hex escape takes in every hex digit that
    // follows. Joined to the next literal, \xBF and the 2 of "2 down" would become one escape.
    const auto script = sdl::PointerScript::Parse(
        "\xEF\xBB\xBF"
        "2 down +540 -1.5e2\r\n+3 up 540 960\r\n",
        "bom.txt");
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].frame, 2);
    EXPECT_FLOAT_EQ(script.Events()[0].position.x, 540.0f);
    EXPECT_FLOAT_EQ(script.Events()[0].position.y, -150.0f);
    EXPECT_EQ(script.Events()[1].frame, 3);
}

// Key lines share the frame numbering of pointer lines, so both kinds sit in one ordered list.
// Extra spaces between the words and a trailing comment are tolerated.
TEST(PointerScript, KeyLinesPressAKeyAndWriteBackAsTheyRead) {
    const auto script = sdl::PointerScript::Parse("2 down 5 5\n2 key escape # back out\n+3 key  escape\n", "keys.txt");
    ASSERT_EQ(script.Events().size(), 3u);
    // A pointer event carries no key, and that is how a reader of the list tells the two kinds
    // apart.
    EXPECT_FALSE(script.Events()[0].key);
    EXPECT_EQ(script.Events()[1].key, eKey::Escape);
    EXPECT_EQ(script.Events()[1].frame, 2);
    EXPECT_EQ(script.Events()[2].frame, 3);
    EXPECT_EQ(sdl::PointerScript::Line(12, eKey::Escape), "12 key escape");
    // The written line goes back through Parse without a newline at its end, so this also holds
    // the parser to accepting an unterminated last line.
    const auto again = sdl::PointerScript::Parse(sdl::PointerScript::Line(12, eKey::Escape), "line.txt");
    ASSERT_EQ(again.Events().size(), 1u);
    EXPECT_EQ(again.Events()[0].key, eKey::Escape);
    EXPECT_EQ(again.Events()[0].frame, 12);
}

TEST(PointerScript, MalformedLineIsOneErrorNamingFileAndLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1 down 1 1\n2 tap 5 5\n", "s.txt:2: unknown action 'tap'"},
        {"# c\n0 down 1 1\n", "s.txt:2: the frame '0'"},
        {"x down 1 1\n", "s.txt:1: the frame 'x'"},
        {"1 down 1\n", "s.txt:1: expected 'FRAME down|move|up X Y'"},
        {"1 down 1 2 3\n", "s.txt:1: expected"},
        {"1 up 1 nan\n", "s.txt:1: the position"},
        {"1 up 1 2x\n", "s.txt:1: the position"},
        {"1 up +-1 2\n", "s.txt:1: the position"},
        {"++1 up 1 2\n", "s.txt:1: the frame '++1'"},
        {"1 up + 2\n", "s.txt:1: the position"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1 up 1 2\n",
         "s.txt:1: the frame"},
        {"5 down 1 1\n\n4 up 1 1\n", "s.txt:3: frame 4 comes after frame 5"},
        {"1 key enter\n", "s.txt:1: unknown key 'enter' (use escape)"},
        {"1 key\n", "s.txt:1: expected 'FRAME down|move|up X Y' or 'FRAME key NAME'"},
        {"1 key escape 5\n", "s.txt:1: expected"},
        {"0 key escape\n", "s.txt:1: the frame '0'"},
        {"3 key escape\n2 key escape\n", "s.txt:2: frame 2 comes after frame 3"},
    };
    for (const auto& c : cases) {
        try {
            // Reaching the next statement means the bad text was accepted, which fails the case
            // but lets the others run. An exception of another type is not caught here and fails
            // the whole test.
            sdl::PointerScript::Parse(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const sdl::ScriptError& e) {
            // A substring match, so a message may say more than the table does; on failure the
            // full message is printed.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A file that cannot be opened raises the same exception type as a malformed one, so a caller
// needs a single handler for both.
TEST(PointerScript, MissingFileIsAnError) {
    EXPECT_THROW(sdl::PointerScript::Load("/nonexistent/brinvale/script.txt"), sdl::ScriptError);
}

// The button covers x 340 to 740 and y 860 to 1060 in reference pixels. The presses at (540, 960)
// and (600, 1000) fall inside it, while (100, 100) and (900, 1500) fall outside.
TEST(PointerScript, HeadlessRunClicksTheButtonTheScriptTaps) {
    testkit::TempDir dir;
    const auto path = dir.Path() / "clicks.txt";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Load reads it further down.
    std::ofstream(path) << "# tap the button\n"
                           "2 down 540 960\n3 up 540 960\n"
                           "# tap beside it\n"
                           "5 down 100 100\n6 up 100 100\n"
                           "# press, slide off and release outside: no click\n"
                           "8 down 540 960\n9 move 900 1500\n10 up 900 1500\n"
                           "12 down 600 1000\n13 up 600 1000\n"
                           "14 key escape\n";
    testkit::Harness harness;
    World& world = harness.World();
    Button* button = nullptr;
    world.RegisterScene("Buttons", [&](World& w, Scene&) {
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        Image& image = sdltest::AddImage(w, "Next", canvas.GetTransform(), {340, 860, 400, 200}, {1, 1, 1, 1});
        button = &image.GetGameObject().AddComponent<Button>();
    });
    // The scene's builder sets the button pointer, so loading has to come before the subscription
    // below dereferences it.
    world.LoadScene("Buttons");
    std::vector<int64_t> clickFrames;
    auto subscription =
        button->OnClickAsObservable()->Subscribe([&](Unit) { clickFrames.push_back(world.GetTime().FrameCount()); });
    std::vector<int64_t> keyFrames;
    world.System<Input>().SetKeyObserver([&](eKey) { keyFrames.push_back(world.GetTime().FrameCount()); });

    sdl::RunOptions options;
    options.headless = true;
    // One frame more than the last script line, so the key on frame 14 is still delivered before
    // the run ends.
    options.frames = 15;
    options.fonts = sdltest::Fonts();
    options.script = sdl::PointerScript::Load(path);
    sdl::Runner(options).Run(world);
    // A click counts on the frame of the release, not of the press: 2 and 3 give 3, 12 and 13 give
    // 13. The tap beside the button and the press released outside add nothing.
    EXPECT_EQ(clickFrames, (std::vector<int64_t>{3, 13}));
    EXPECT_EQ(keyFrames, std::vector<int64_t>{14}) << "the key reaches the game in its frame";
}

}  // namespace
