// A small scene drawn headless to a PNG and read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/ParticleSystem.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/Runner.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
using sdltest::ColorNear;
using sdltest::PixelAtReference;

constexpr glm::vec4 kBackground{0.1f, 0.2f, 0.3f, 1.0f};
constexpr glm::ivec3 kBackground8{26, 51, 77};
constexpr int kEffectLayer = 5;

// World units to reference pixels for the test camera at the origin: 192 pixels a unit, centre (540, 960).
glm::vec2 Screen(glm::vec2 world) { return {540.0f + world.x * 192.0f, 960.0f + world.y * 192.0f}; }

void BuildScene(World& world) {
    Camera& main = sdltest::AddCamera(world, "Main Camera", {0, 0}, kBackground);
    main.cullingMask = ~(1u << kEffectLayer);

    sdltest::AddSprite(world, "Red", sdltest::Square({1, 0, 0, 1}), {2, 3, 0}, {1, 1});
    sdltest::AddSprite(world, "Shark", Sprite::Emoji("🦈"), {0, 3, 0}, {1.5f, 1.5f});
    // Higher sorting order wins over later hierarchy order.
    sdltest::AddSprite(world, "OrderedGreen", sdltest::Square({0, 1, 0, 1}), {-2, 3, 0}, {1, 1}, 1);
    sdltest::AddSprite(world, "LaterBlue", sdltest::Square({0, 0, 1, 1}), {-2, 3, 0}, {1, 1}, 0);
    // Same order: the nearer one is on top though it comes first.
    sdltest::AddSprite(world, "NearYellow", sdltest::Square({1, 1, 0, 1}), {-2, 0, 2}, {1, 1});
    sdltest::AddSprite(world, "FarMagenta", sdltest::Square({1, 0, 1, 1}), {-2, 0, -2}, {1, 1});
    // Same order and depth: hierarchy order decides.
    sdltest::AddSprite(world, "FirstCyan", sdltest::Square({0, 1, 1, 1}), {2, 0, 0}, {1, 1});
    sdltest::AddSprite(world, "LaterWhite", sdltest::Square({1, 1, 1, 1}), {2, 0, 0}, {1, 1});

    // A quad showing a white picture through a green material.
    GameObject& balloon = world.CreateGameObject("Balloon");
    balloon.GetTransform().SetPosition({-2, -3, 0});
    auto& mesh = balloon.AddComponent<MeshRenderer>();
    mesh.material = std::make_shared<Material>();
    mesh.material->color = {0, 1, 0, 1};
    mesh.material->mainTexture = sdltest::Square({1, 1, 1, 1});

    // The overlay camera draws its layer over the main camera's picture, without clearing it.
    sdltest::AddSprite(world, "UnderWhite", sdltest::Square({1, 1, 1, 1}), {0, -3, 0}, {1.5f, 1.5f});
    SpriteRenderer& effect =
        sdltest::AddSprite(world, "EffectOrange", sdltest::Square({1, 0.5f, 0, 1}), {0, -3, 0}, {1, 1});
    effect.GetGameObject().SetLayer(kEffectLayer);
    Camera& overlay = sdltest::AddCamera(world, "Effect Camera", {0, 0}, {0, 0, 0, 1}, false);
    overlay.renderType = eCameraRenderType::Overlay;
    overlay.cullingMask = 1u << kEffectLayer;
    main.cameraStack.emplace_back(overlay);

    // One large still particle: a white paper piece tinted by the palette, as the game's confetti has them.
    GameObject& confetti = world.CreateGameObject("Confetti");
    confetti.GetTransform().SetPosition({2, -3, 0});
    auto& ps = confetti.AddComponent<ParticleSystem>();
    ps.burstCount = 1;
    ps.speedMin = ps.speedMax = 0;
    ps.gravity = glm::vec3(0.0f);
    ps.sizeMin = ps.sizeMax = 1.0f;
    ps.lifetimeMin = ps.lifetimeMax = 100;
    ps.palette = {{1, 0, 1, 1}};
    ps.sprite = Sprite::Shape(eSpriteKind::RoundedRect, glm::vec4(1.0f));
    ps.Play();

    Canvas& canvas = sdltest::AddOverlayCanvas(world, "Canvas");
    Transform& root = canvas.GetTransform();
    GameObject& faded = sdltest::AddElement(world, "Faded", root, {100, 1720, 160, 160});
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    sdltest::AddImage(world, "White", faded.GetTransform(), {0, 0, 160, 160}, {1, 1, 1, 1});
    sdltest::AddImage(world, "Panel", root, {340, 1720, 640, 160}, {0, 0, 0, 1});
    Text& label = sdltest::AddElement(world, "Level", root, {340, 1720, 640, 160}).AddComponent<Text>();
    label.text = "LEVEL 5";
    label.fontSize = 96;
    label.color = {1, 1, 1, 1};
}

class HeadlessDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testkit::TempDir dir;
        testkit::Harness harness;
        World& world = harness.World();
        world.RegisterScene("Drawing", [](World& w, Scene&) { BuildScene(w); });
        world.LoadScene("Drawing");
        sdl::RunOptions options;
        options.headless = true;
        options.frames = 3;
        options.fonts = sdltest::Fonts();
        options.screenshot = dir.Path() / "frame.png";
        sdl::Runner(options).Run(world);
        _image = new sdl::PixelImage(sdl::LoadPng(options.screenshot));
    }
    static void TearDownTestSuite() { delete _image; }
    static const sdl::PixelImage& Image() { return *_image; }
    static glm::ivec4 At(glm::vec2 reference) { return PixelAtReference(*_image, reference); }

private:
    static inline sdl::PixelImage* _image = nullptr;
};

TEST_F(HeadlessDrawing, ScreenshotIsTheFullPortraitReferenceSize) {
    EXPECT_EQ(Image().width, 1080);
    EXPECT_EQ(Image().height, 1920);
}

TEST_F(HeadlessDrawing, SpriteLandsWhereTheCameraPutsIt) {
    const glm::vec2 center = Screen({2, 3});
    EXPECT_TRUE(ColorNear(At(center), {255, 0, 0}));
    // Half a unit is 96 pixels: just inside and just outside each edge.
    EXPECT_TRUE(ColorNear(At(center + glm::vec2(94, 94)), {255, 0, 0}));
    EXPECT_TRUE(ColorNear(At(center - glm::vec2(94, 94)), {255, 0, 0}));
    EXPECT_TRUE(ColorNear(At(center + glm::vec2(99, 0)), kBackground8));
    EXPECT_TRUE(ColorNear(At(center - glm::vec2(0, 99)), kBackground8));
}

TEST_F(HeadlessDrawing, OverlappingRenderersDrawBySortingOrderThenDistanceThenHierarchy) {
    const struct {
        const char* what;
        glm::vec2 world;
        glm::ivec3 expected;
    } cases[] = {
        {"sorting order over hierarchy", {-2, 3}, {0, 255, 0}},
        {"nearer over farther", {-2, 0}, {255, 255, 0}},
        {"later in hierarchy on top", {2, 0}, {255, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_TRUE(ColorNear(At(Screen(c.world)), c.expected)) << c.what;
}

TEST_F(HeadlessDrawing, OverlayCameraContentDrawsOnTopOfTheMainCameraWithoutClearingIt) {
    EXPECT_TRUE(ColorNear(At(Screen({0, -3})), {255, 128, 0}));
    // Outside the orange square, inside the wider white one the main camera drew.
    EXPECT_TRUE(ColorNear(At(Screen({0, -3}) + glm::vec2(120, 0)), {255, 255, 255}));
}

TEST_F(HeadlessDrawing, MaterialColourTintsTheQuadsPicture) {
    EXPECT_TRUE(ColorNear(At(Screen({-2, -3})), {0, 255, 0}));
}

TEST_F(HeadlessDrawing, ParticlesAreDrawnAsColouredPieces) {
    EXPECT_TRUE(ColorNear(At(Screen({2, -3})), {255, 0, 255}));
}

TEST_F(HeadlessDrawing, EmojiSpriteShowsTheColourGlyphOnATransparentGround) {
    const glm::vec2 center = Screen({0, 3});
    // The shark is drawn in several colours of its own; the sprite's corners stay see-through.
    std::vector<uint32_t> colors;
    int covered = 0;
    for (int dy = -100; dy <= 100; dy += 4)
        for (int dx = -100; dx <= 100; dx += 4) {
            const glm::ivec4 p = At(center + glm::vec2(dx, dy));
            if (ColorNear(p, kBackground8, 6)) continue;
            ++covered;
            colors.push_back(static_cast<uint32_t>((p.r / 32) << 6 | (p.g / 32) << 3 | (p.b / 32)));
        }
    std::sort(colors.begin(), colors.end());
    colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
    EXPECT_GT(covered, 300);
    EXPECT_GE(colors.size(), 4u);
    EXPECT_TRUE(ColorNear(At(center + glm::vec2(140, 140)), kBackground8));
}

TEST_F(HeadlessDrawing, GroupOpacityHalvesTheImageOverTheBackground) {
    // White at half opacity over (26, 51, 77).
    EXPECT_TRUE(ColorNear(At({180, 1800}), {140, 153, 166}, 3));
}

TEST_F(HeadlessDrawing, TextLabelIsDrawnCentredInItsRectangle) {
    int minX = 1080, maxX = -1, minY = 1920, maxY = -1, bright = 0;
    for (int y = 1720; y < 1880; ++y)
        for (int x = 340; x < 980; ++x) {
            const glm::ivec4 p = At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (p.r < 200 || p.g < 200 || p.b < 200) continue;
            ++bright;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    ASSERT_GT(bright, 1500) << "no label drawn";
    EXPECT_NEAR((minX + maxX) / 2.0, 660.0, 12.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 1800.0, 12.0);
    // Seven glyphs 96 pixels high make a line wider than it is tall, inside the panel.
    EXPECT_GT(maxX - minX, 300);
    EXPECT_NEAR(maxY - minY, 70, 12);
}

TEST(OffscreenRenderer, LetterboxesTheReferenceScreenIntoAWiderSurface) {
    testkit::Harness harness;
    World& world = harness.World();
    world.RegisterScene("Box", [](World& w, Scene&) { sdltest::AddCamera(w, "Main Camera", {0, 0}, kBackground); });
    world.LoadScene("Box");
    sdl::OffscreenRenderer renderer(1280, 1920, sdltest::Fonts());
    renderer.Draw(world);
    const sdl::PixelImage image = renderer.Pixels();
    // 200 pixels of bars: 100 on each side.
    EXPECT_TRUE(ColorNear(image.Channels(50, 960), {0, 0, 0}));
    EXPECT_TRUE(ColorNear(image.Channels(1230, 960), {0, 0, 0}));
    EXPECT_TRUE(ColorNear(image.Channels(102, 960), kBackground8));
    EXPECT_TRUE(ColorNear(image.Channels(1177, 960), kBackground8));
}

TEST(OffscreenRenderer, OutlandishPlacesAndSizesDrawWithoutFailing) {
    testkit::Harness harness;
    World& world = harness.World();
    world.RegisterScene("Wild", [](World& w, Scene&) {
        sdltest::AddCamera(w, "Main Camera", {0, 0}, kBackground);
        sdltest::AddSprite(w, "Huge", sdltest::Square({0, 0, 1, 1}), {0, 0, 0}, {1, 1})
            .GetTransform()
            .SetLocalScale(glm::vec3(1.0e6f));
        const float nan = std::numeric_limits<float>::quiet_NaN();
        sdltest::AddSprite(w, "Lost", sdltest::Square({1, 0, 0, 1}), {nan, 0, 0}, {1, 1}, 5);
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "Canvas");
        Text& text = sdltest::AddElement(w, "Label", canvas.GetTransform(), {0, 0, 100, 100}).AddComponent<Text>();
        text.text = "?";
        text.fontSize = nan;
        sdltest::AddImage(w, "Endless", canvas.GetTransform(), {0, 0, 100, 100}, {1, 1, 1, 1})
            .GetTransform()
            .SetLocalScale({1.0e30f, 1, 1});
    });
    world.LoadScene("Wild");
    sdl::OffscreenRenderer renderer(270, 480, sdltest::Fonts());
    renderer.Draw(world);
    renderer.Draw(world, true);
    EXPECT_TRUE(ColorNear(renderer.Pixels().Channels(135, 240), {0, 0, 255}));
}

TEST(OffscreenRenderer, GrowingPictureReusesItsTextureAndSettlesOnAnExactOne) {
    testkit::Harness harness;
    World& world = harness.World();
    SpriteRenderer* tile = nullptr;
    world.RegisterScene("Grow", [&](World& w, Scene&) {
        sdltest::AddCamera(w, "Main Camera", {0, 0}, kBackground);
        tile = &sdltest::AddSprite(w, "Tile", Sprite::Shape(eSpriteKind::RoundedRect, {0.9f, 0.6f, 0.2f, 1}), {0, 0, 0},
                                   {2, 2});
    });
    world.LoadScene("Grow");
    sdl::OffscreenRenderer renderer(1080, 1920, sdltest::Fonts());
    for (int frame = 0; frame < 30; ++frame) {
        tile->GetTransform().SetLocalScale(glm::vec3(1.0f + 0.02f * static_cast<float>(frame)));
        world.Step(1.0 / 60);
        renderer.Draw(world);
    }
    EXPECT_LE(renderer.CachedTextureCount(), 2u) << "a texture was made for every size of the animation";
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1.0 / 60);
        renderer.Draw(world);
    }
    const sdl::PixelImage settled = renderer.Pixels();
    renderer.Draw(world, true);
    EXPECT_EQ(settled.pixels, renderer.Pixels().pixels) << "a settled frame differs from an exactly drawn one";
}

}  // namespace
