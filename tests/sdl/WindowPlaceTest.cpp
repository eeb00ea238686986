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
    const WindowPlace place = engine::sdl::FitPortrait(c.usable, 1080, 1920);
    EXPECT_EQ(place, c.expected);
    EXPECT_LE(place.y + place.height, c.usable.y + c.usable.height) << "the bottom stays on the screen";
    EXPECT_LE(place.x + place.width, c.usable.x + c.usable.width);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FitPortrait,
    ::testing::Values(
        // A 768-pixel-high laptop screen with a 32-pixel panel: the old fixed 960 was cut off here.
        FitCase{"laptop 1366x768 with a panel", {0, 32, 1366, 736}, {0 + (1366 - 391) / 2, 72, 391, 696}},
        FitCase{"full HD", {0, 0, 1920, 1080}, {(1920 - 585) / 2, 40, 585, 1040}},
        FitCase{"second display to the right", {1920, 0, 1080, 1920}, {1920 + (1080 - 1057) / 2, 40, 1057, 1880}},
        // So narrow that the width limits: the height follows from it.
        FitCase{"narrow strip", {0, 0, 300, 1200}, {0, 40 + (1160 - 533) / 2, 300, 533}}));

TEST(WindowPlace, TheWindowOpensWhereItWasLeftAndIsRememberedInThePreferences) {
    ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first";
    testkit::TempDir dir;
    const auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"WindowPlace": "0 0 300 533"})";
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
    place >> x >> y >> width >> height;
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 533);
}

}  // namespace
