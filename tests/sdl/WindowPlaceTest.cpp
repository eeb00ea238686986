// Where the window opens: the largest portrait window the usable display area holds, and where it was left.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/sdl/WindowScreen.h"
#include "tests/sdl/AppProcess.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::sdl::WindowPlace;

struct FitCase {
    const char* what;
    WindowPlace usable;
    WindowPlace expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class FitPortrait : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPortrait, TakesTheLargestPortraitWindowBelowATitleBar) {
    const FitCase& c = GetParam();
    // 1080 by 1920 gives the shape, not the size: only its ratio of 9 to 16 shows in the expected
    // places.
    const WindowPlace place = engine::sdl::FitPortrait(c.usable, 1080, 1920);
    EXPECT_EQ(place, c.expected);
    // These two bounds are checked apart from the table, so a wrong expected place cannot hide a
    // window that leaves the area.
    EXPECT_LE(place.y + place.height, c.usable.y + c.usable.height) << "the bottom stays on the screen";
    EXPECT_LE(place.x + place.width, c.usable.x + c.usable.width);
}

// Each place leaves at least 40 pixels free at the top. On the laptop 736 - 40 = 696 is the
// height, 696 * 1080 / 1920 = 391.5 is cut to 391, and centring gives x = 487. In the narrow strip
// a height of 1160 would ask for a width of 652, more than the 300 there are, so 300 * 1920 / 1080
// gives a height of 533, and the window is centred in the height left over, at y = 353.
INSTANTIATE_TEST_SUITE_P(
    Displays, FitPortrait,
    ::testing::Values(
        // A 768-pixel-high laptop screen with a 32-pixel panel: the old fixed 960 was cut off here.
        FitCase{"laptop 1366x768 with a panel", {0, 32, 1366, 736}, {0 + (1366 - 391) / 2, 72, 391, 696}},
        FitCase{"full HD", {0, 0, 1920, 1080}, {(1920 - 585) / 2, 40, 585, 1040}},
        FitCase{"second display to the right", {1920, 0, 1080, 1920}, {1920 + (1080 - 1057) / 2, 40, 1057, 1880}},
        // So narrow that the width limits: the height follows from it.
        FitCase{"narrow strip", {0, 0, 300, 1200}, {0, 40 + (1160 - 533) / 2, 300, 533}}));

struct KeepCase {
    const char* what;
    WindowPlace place;
    bool kept;
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.what; }

class RememberedPlace : public ::testing::TestWithParam<KeepCase> {};

TEST_P(RememberedPlace, IsTakenAgainOnlyWhileTheWholeWindowFitsTheDisplay) {
    // A 1366 x 768 laptop screen with a 32-pixel panel at the top.
    const WindowPlace bounds{0, 0, 1366, 768};
    // The two areas differ by the panel, and a case below turns on it: a height of 760 would fit
    // the screen's 768 but not the 736 beside the panel, so that place is refused.
    const WindowPlace usable{0, 32, 1366, 736};
    EXPECT_EQ(engine::sdl::StillFits(GetParam().place, bounds, usable), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RememberedPlace,
    ::testing::Values(KeepCase{"where it was left", {487, 72, 391, 696}, true},
                      KeepCase{"moved to the left edge", {0, 60, 391, 696}, true},
                      // A window manager that never said the window was full screen leaves the screen's size.
                      KeepCase{"a full-screen size kept as the window's", {478, 40, 1366, 768}, false},
                      KeepCase{"taller than the usable area", {0, 0, 430, 760}, false},
                      KeepCase{"partly off the right edge", {1200, 72, 391, 696}, false},
                      KeepCase{"on a second display gone since", {1920, 72, 391, 696}, false},
                      KeepCase{"no size", {10, 10, 0, 0}, false}));

TEST(WindowPlace, TheWindowOpensWhereItWasLeftAndIsRememberedInThePreferences) {
    ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first";
    testkit::TempDir dir;
    const auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(data / "prefs.json") << R"({"WindowPlace": "0 0 300 533"})";
    // The limit of five frames lets the game end by itself, so that Wait can return; the offscreen
    // and dummy drivers spare it a display and a sound device.
    sdltest::AppProcess game({"--frames", "5", "--fixed-dt", "0.02", "--data-dir", data.string()},
                             {{"SDL_VIDEODRIVER", "offscreen"},
                              {"SDL_RENDER_DRIVER", "software"},
                              {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                              {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(game.Wait(), 0) << game.Err();
    std::ifstream in(data / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(in);
    ASSERT_TRUE(prefs.contains("WindowPlace")) << prefs.dump();
    std::istringstream place(prefs["WindowPlace"].get<std::string>());
    int x = 0, y = 0, width = 0, height = 0;
    // The text holds x, y, width and height. A number that cannot be read leaves zero, which the
    // size checks reject.
    place >> x >> y >> width >> height;
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 533);
}

}  // namespace
