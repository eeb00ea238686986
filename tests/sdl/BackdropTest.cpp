// A picture that fills the screen hides the camera's clear; one that does not fill it, or lets it show through,
// still has the clear drawn under it.
#include <gtest/gtest.h>

#include "engine/sdl/OffscreenRenderer.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
using sdltest::ColorNear;
using sdltest::PixelAtReference;

TEST(Backdrop, TheClearShowsWhereverTheBackdropDoesNotCoverTheScreen) {
    testkit::Harness h;
    World& world = h.World();
    world.RegisterScene("Sky", [](World&, engine::Scene&) {});
    world.LoadScene("Sky");
    Camera& camera = sdltest::AddCamera(world, "Main Camera", {0, 0}, {1, 0, 0, 1});
    // 5.625 x 10 units is exactly the 1080 x 1920 screen for the test camera.
    SpriteRenderer& sky = sdltest::AddSprite(world, "Sky", sdltest::Square({0, 1, 0, 1}), {0, 0, 0}, {5.625f, 10});
    sdl::OffscreenRenderer renderer(1080, 1920, sdltest::Fonts());
    const auto frame = [&] {
        h.Step();
        renderer.Draw(world);
        renderer.Draw(world);  // the texture at its own size, should the first draw have stretched another one
        return renderer.Pixels();
    };
    EXPECT_TRUE(ColorNear(PixelAtReference(frame(), {540, 960}), {0, 255, 0}));

    sky.color = {1, 1, 1, 0.5f};
    camera.backgroundColor = {0, 0, 1, 1};
    EXPECT_TRUE(ColorNear(PixelAtReference(frame(), {540, 960}), {0, 128, 128}, 4)) << "a backdrop seen through";

    sky.color = {1, 1, 1, 1};
    sky.GetTransform().SetPosition({1, 0, 0});
    const sdl::PixelImage moved = frame();
    EXPECT_TRUE(ColorNear(PixelAtReference(moved, {700, 960}), {0, 255, 0}));
    EXPECT_TRUE(ColorNear(PixelAtReference(moved, {100, 960}), {0, 0, 255})) << "the clear beside a moved backdrop";
}

}  // namespace
