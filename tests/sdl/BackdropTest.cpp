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

// A sky is drawn row by row from its colours: it keeps no screen-sized picture, shows its two colours at its
// ends and hides the clear; a tint darkens it, and a smaller or shifted sky lets the clear show beside it.
TEST(Backdrop, AGradientSkyIsDrawnFromItsColoursAndKeepsNoPicture) {
    testkit::Harness h;
    World& world = h.World();
    world.RegisterScene("Sky", [](World&, engine::Scene&) {});
    world.LoadScene("Sky");
    sdltest::AddCamera(world, "Main Camera", {0, 0}, {1, 0, 0, 1});
    SpriteRenderer& sky =
        sdltest::AddSprite(world, "Sky", Sprite::Shape(eSpriteKind::VerticalGradient, {0, 0, 1, 1}, {1, 1, 0, 1}),
                           {0, 0, 0}, {5.625f, 10});
    sdl::OffscreenRenderer renderer(1080, 1920, sdltest::Fonts());
    h.Step();
    renderer.Draw(world);
    sdl::PixelImage shot = renderer.Pixels();
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {540, 1919}), {0, 0, 255})) << "the top colour at the top";
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {540, 1}), {255, 255, 0})) << "the bottom colour at the bottom";
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {540, 960}), {128, 128, 128}, 4)) << "halfway between them";
    EXPECT_EQ(renderer.CachedTextureCount(), 0u);

    sky.color = {0.5f, 0.5f, 0.5f, 1};
    sky.GetTransform().SetPosition({1, 0, 0});
    h.Step();
    renderer.Draw(world);
    shot = renderer.Pixels();
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {700, 1919}), {0, 0, 128})) << "the tint darkens the sky";
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {100, 960}), {255, 0, 0})) << "the clear beside a moved sky";
    EXPECT_EQ(renderer.CachedTextureCount(), 0u);
}

// An opaque fill over the whole screen (a fade's cover) hides what is under it: that is neither drawn nor made
// into pictures, however it changes, and shows again, drawn under the cover, once the cover lets it through.
TEST(Backdrop, NothingUnderAnOpaqueCoverIsDrawnOrMadeIntoPictures) {
    testkit::Harness h;
    World& world = h.World();
    world.RegisterScene("Covered", [](World&, engine::Scene&) {});
    world.LoadScene("Covered");
    sdltest::AddCamera(world, "Main Camera", {0, 0}, {1, 0, 0, 1});
    SpriteRenderer& tile = sdltest::AddSprite(world, "Tile", sdltest::Square({0, 1, 0, 1}), {0, 0, 0}, {2, 2});
    Canvas& canvas = sdltest::AddOverlayCanvas(world, "Cover", 10);
    Image& cover = sdltest::AddImage(world, "Fade", canvas.GetTransform(), {0, 0, 1080, 1920}, {0, 0, 1, 1});
    sdl::OffscreenRenderer renderer(1080, 1920, sdltest::Fonts());
    const auto frame = [&] {
        h.Step();
        renderer.Draw(world);
        renderer.Draw(world);  // the picture at its own size, should the first draw have stretched another one
        return renderer.Pixels();
    };
    sdl::PixelImage shot = frame();
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {540, 960}), {0, 0, 255})) << "the cover over the tile";
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {100, 100}), {0, 0, 255})) << "the cover over the clear";
    EXPECT_EQ(renderer.CachedTextureCount(), 0u);

    tile.GetTransform().SetPosition({1, 1, 0});
    shot = frame();
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {732, 1152}), {0, 0, 255})) << "the moved tile still covered";
    EXPECT_EQ(renderer.CachedTextureCount(), 0u);

    cover.color = {0, 0, 1, 0.5f};
    shot = frame();
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {732, 1152}), {0, 128, 128}, 4)) << "the tile through the cover";
    EXPECT_TRUE(ColorNear(PixelAtReference(shot, {100, 100}), {128, 0, 128}, 4)) << "the clear through the cover";
    EXPECT_GT(renderer.CachedTextureCount(), 0u);
}
