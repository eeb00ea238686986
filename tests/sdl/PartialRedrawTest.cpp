// Drawing only what changed since the last frame gives the same picture as drawing every frame whole: the real
// game played by hand on its first level and by the player bot, drawn both ways side by side, frame by frame.
#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "bot/PlayerBot.h"
#include "bot/ScreenView.h"
#include "content/GameContent.h"
#include "engine/Snapshot.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/WindowScreen.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

// The window's default size: the output a player sees on the desktop.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

class TwinScreens {
public:
    TwinScreens() : _partial(kWidth, kHeight, sdltest::Fonts()), _whole(kWidth, kHeight, sdltest::Fonts()) {
        _whole.SetPartialRedraw(false);
    }

    // Draws the world both ways; fails the test at the first pixel that differs.
    void Draw(const engine::World& world, int64_t frame) {
        const bool drawn = _partial.Draw(world);
        ASSERT_EQ(drawn, _whole.Draw(world)) << "frame " << frame;
        if (!drawn) return;
        ++_drawn;
        if (_partial.LastDrawnShare() < 1.0) {
            ++_partialFrames;
            _partialShare += _partial.LastDrawnShare();
        }
        const engine::sdl::PixelImage a = _partial.Pixels();
        const engine::sdl::PixelImage b = _whole.Pixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (a.At(x, y) != b.At(x, y))
                    FAIL() << fmt::format("frame {}: pixel ({}, {}) is {:08x} drawn in part, {:08x} drawn whole", frame,
                                          x, y, a.At(x, y), b.At(x, y));
    }

    int Drawn() const { return _drawn; }
    int PartialFrames() const { return _partialFrames; }
    double MeanPartialShare() const { return _partialFrames ? _partialShare / _partialFrames : 0.0; }

private:
    engine::sdl::OffscreenRenderer _partial;
    engine::sdl::OffscreenRenderer _whole;
    int _drawn = 0;
    int _partialFrames = 0;
    double _partialShare = 0;
};

// The shipped game from its first start, each frame stepped and drawn both ways.
struct TwinGame {
    testkit::TempDir data;
    testkit::Harness h{engine::WorldOptions{.dataDir = data.Path(),
                                            .assetRoot = content::DefaultAssetRoot(),
                                            .fallbackAssetRoot = content::ShippedAssetRoot()}};
    TwinScreens screens;
    int64_t frame = 0;

    TwinGame() {
        content::RegisterContent(h.World());
        content::StartGame(h.World());
    }
    bot::ScreenView Screen() { return bot::ScreenView::Read(engine::Snapshot::Take(h.World())); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames && !::testing::Test::HasFatalFailure(); ++i) {
            h.Step();
            screens.Draw(h.World(), ++frame);
        }
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !::testing::Test::HasFatalFailure(); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool StepUntilPlayable() {
        return StepUntil(
            [&] {
                const bot::ScreenView view = Screen();
                return view.playing && view.fade <= 0.0f && view.panel == bot::ePanel::None && view.GridAtRest();
            },
            900);
    }
    void Tap(glm::vec2 at) {
        h.World().System<engine::Input>().QueuePointer(engine::ePointerAction::Down, at);
        Step();
        h.World().System<engine::Input>().QueuePointer(engine::ePointerAction::Up, at);
        Step();
    }
};

TEST(PartialRedraw, TheFirstLevelPlayedByHandLooksAsIfDrawnWholeEveryFrame) {
    TwinGame g;
    ASSERT_TRUE(g.StepUntilPlayable());
    const bot::ScreenView start = g.Screen();
    ASSERT_FALSE(start.items.empty());
    auto& input = g.h.World().System<engine::Input>();
    // An item held and circled over the grid, let go where it cannot go (it flies back).
    const glm::vec2 from = start.items[0].rect.Center();
    input.QueuePointer(engine::ePointerAction::Down, from);
    g.Step();
    for (int i = 1; i <= 60; ++i) {
        const float angle = 0.1f * static_cast<float>(i);
        input.QueuePointer(engine::ePointerAction::Move,
                           from + 150.0f * glm::vec2(std::sin(angle), 1 - std::cos(angle)));
        g.Step();
    }
    input.QueuePointer(engine::ePointerAction::Up, from + glm::vec2(0, 300));
    g.Step(90);
    // The pause menu over the level and back.
    const bot::ScreenView playing = g.Screen();
    const bot::ScreenButton* pause = playing.Button("PauseButton");
    ASSERT_NE(pause, nullptr);
    g.Tap(pause->rect.Center());
    ASSERT_TRUE(g.StepUntil([&] { return g.Screen().panel == bot::ePanel::Pause; }, 120));
    g.Step(60);
    const bot::ScreenView paused = g.Screen();
    const bot::ScreenButton* close = paused.Button("CloseButton");
    ASSERT_NE(close, nullptr);
    g.Tap(close->rect.Center());
    g.Step(90);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // Held to the partial redraws it is about: most drawn frames, each a small part of the screen.
    EXPECT_GT(g.screens.PartialFrames(), g.screens.Drawn() / 2) << "of " << g.screens.Drawn() << " drawn";
    EXPECT_LT(g.screens.MeanPartialShare(), 0.25);
}

TEST(PartialRedraw, TheBotsFirstLevelLooksAsIfDrawnWholeEveryFrame) {
    TwinGame g;
    bot::PlayerBot& player = g.h.World().System<bot::PlayerBot>();
    player.Start({.levels = 1});
    ASSERT_TRUE(g.StepUntil([&] { return player.Finished(); }, 3600)) << "won " << player.LevelsWon();
    EXPECT_EQ(player.Failure(), "");
    EXPECT_GT(g.screens.PartialFrames(), g.screens.Drawn() / 3) << "of " << g.screens.Drawn() << " drawn";
}

// A window drawing in software on its own surface shows, frame by frame, what a full redraw of the same state
// draws: the level played as above, seen in the window's own memory.
TEST(PartialRedraw, AWindowShowsWhatAFullRedrawDraws) {
    sdltest::UseOffscreenWindows();
    testkit::TempDir data;
    testkit::Harness h{engine::WorldOptions{.dataDir = data.Path(),
                                            .assetRoot = content::DefaultAssetRoot(),
                                            .fallbackAssetRoot = content::ShippedAssetRoot()}};
    content::RegisterContent(h.World());
    content::StartGame(h.World());
    engine::sdl::WindowScreen window(sdltest::kTestWindow, "Brinvale", sdltest::Fonts(),
                                     engine::sdl::eRendererChoice::Software);
    ASSERT_FALSE(window.OnGpu());
    // No present waits for the display on this path, so the run loop must pace it.
    EXPECT_FALSE(window.WaitsForRefresh());
    engine::sdl::OffscreenRenderer whole(kWidth, kHeight, sdltest::Fonts());
    whole.SetPartialRedraw(false);
    int compared = 0;
    const auto step = [&](int64_t frame) {
        h.Step();
        const bool drawn = window.Draw(h.World());
        ASSERT_EQ(drawn, whole.Draw(h.World())) << "frame " << frame;
        if (!drawn) return;
        SDL_Window* open = nullptr;
        for (Uint32 id = 1; id < 1000 && !open; ++id) open = SDL_GetWindowFromID(id);
        ASSERT_NE(open, nullptr);
        SDL_Surface* shown = SDL_GetWindowSurface(open);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->w, kWidth);
        const engine::sdl::PixelImage b = whole.Pixels();
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) +
                                                                static_cast<ptrdiff_t>(y) * shown->pitch);
            for (int x = 0; x < kWidth; ++x) {
                Uint8 r = 0, g = 0, bl = 0;
                SDL_GetRGB(row[x], shown->format, &r, &g, &bl);
                const uint32_t rgb = (uint32_t{r} << 16) | (uint32_t{g} << 8) | bl;
                if (rgb != (b.At(x, y) & 0xFFFFFFu))
                    FAIL() << fmt::format("frame {}: pixel ({}, {}) is {:06x} in the window, {:06x} drawn whole", frame,
                                          x, y, rgb, b.At(x, y) & 0xFFFFFFu);
            }
        }
        ++compared;
    };
    int64_t frame = 0;
    for (; frame < 900 && !::testing::Test::HasFatalFailure(); ++frame) {
        const bot::ScreenView view = bot::ScreenView::Read(engine::Snapshot::Take(h.World()));
        if (view.playing && view.fade <= 0.0f && view.panel == bot::ePanel::None && view.GridAtRest()) break;
        step(frame);
    }
    const bot::ScreenView start = bot::ScreenView::Read(engine::Snapshot::Take(h.World()));
    ASSERT_FALSE(start.items.empty());
    auto& input = h.World().System<engine::Input>();
    const glm::vec2 from = start.items[0].rect.Center();
    input.QueuePointer(engine::ePointerAction::Down, from);
    step(++frame);
    for (int i = 1; i <= 40 && !::testing::Test::HasFatalFailure(); ++i) {
        const float angle = 0.15f * static_cast<float>(i);
        input.QueuePointer(engine::ePointerAction::Move,
                           from + 150.0f * glm::vec2(std::sin(angle), 1 - std::cos(angle)));
        step(++frame);
    }
    input.QueuePointer(engine::ePointerAction::Up, from + glm::vec2(0, 300));
    for (int i = 0; i < 60 && !::testing::Test::HasFatalFailure(); ++i) step(++frame);
    EXPECT_GT(compared, 60);
}

}  // namespace
