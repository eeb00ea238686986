// Frames that cannot look different are not drawn again, and any change after such an idle stretch is.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/sdl/OffscreenRenderer.h"
#include "tests/sdl/SceneKit.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
using sdltest::ColorNear;
using sdltest::PixelAtReference;

// World units to reference pixels for the test camera at the origin: 192 pixels a unit, centre (540, 960).
glm::vec2 Screen(glm::vec2 world) { return {540.0f + world.x * 192.0f, 960.0f + world.y * 192.0f}; }

constexpr glm::vec2 kSpriteAt{-2, 3};
constexpr glm::vec2 kPanelAt{300, 300};
constexpr glm::vec2 kLabelAt{810, 300};

struct Scene {
    Camera* camera;
    SpriteRenderer* sprite;
    CanvasGroup* group;
    Image* panel;
    Text* label;
};

Scene Build(World& world) {
    Scene s{};
    s.camera = &sdltest::AddCamera(world, "Main Camera", {0, 0}, {0.1f, 0.2f, 0.3f, 1});
    s.sprite = &sdltest::AddSprite(world, "Red", sdltest::Square({1, 0, 0, 1}), {kSpriteAt, 0}, {1, 1});
    Canvas& canvas = sdltest::AddOverlayCanvas(world, "Canvas");
    GameObject& group = sdltest::AddElement(world, "Group", canvas.GetTransform(), {0, 0, 1080, 1920});
    s.group = &group.AddComponent<CanvasGroup>();
    s.panel = &sdltest::AddImage(world, "Panel", group.GetTransform(), {200, 200, 200, 200}, {0, 1, 0, 1});
    s.label = &sdltest::AddElement(world, "Label", group.GetTransform(), {560, 200, 500, 200}).AddComponent<Text>();
    s.label->text = "";
    s.label->fontSize = 150;
    s.label->color = {1, 1, 1, 1};
    return s;
}

struct Change {
    const char* name;
    std::function<void(World&, Scene&)> apply;
    glm::vec2 at;  // a reference point whose colour the change alters
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class FrameSkip : public ::testing::TestWithParam<Change> {};

TEST_P(FrameSkip, AChangeAfterAnIdleStretchIsDrawn) {
    testkit::Harness h;
    World& world = h.World();
    world.RegisterScene("Main", [](World&, engine::Scene&) {});
    world.RegisterScene("Extra", [](World& w, engine::Scene&) {
        Canvas& canvas = sdltest::AddOverlayCanvas(w, "ExtraCanvas", 5);
        sdltest::AddImage(w, "ExtraPanel", canvas.GetTransform(), {200, 200, 200, 200}, {1, 1, 0, 1});
    });
    world.LoadScene("Main");
    Scene scene = Build(world);
    sdl::OffscreenRenderer renderer(1080, 1920, sdltest::Fonts());
    h.Step();
    ASSERT_TRUE(renderer.Draw(world));
    const glm::ivec4 before = PixelAtReference(renderer.Pixels(), GetParam().at);
    for (int i = 0; i < 30; ++i) {
        h.Step();
        ASSERT_FALSE(renderer.Draw(world)) << "frame " << i << " of an idle stretch was drawn again";
    }
    ASSERT_FALSE(renderer.Draw(world, true)) << "a saved frame of an idle picture is the picture on show";

    GetParam().apply(world, scene);
    h.Step(2);  // loads complete on the next frame
    EXPECT_TRUE(renderer.Draw(world));
    const glm::ivec4 after = PixelAtReference(renderer.Pixels(), GetParam().at);
    EXPECT_FALSE(ColorNear(after, glm::ivec3(before), 10))
        << "the change did not reach the picture: still " << after.r << "," << after.g << "," << after.b;
    EXPECT_FALSE(renderer.Draw(world)) << "the changed picture is idle again";
}

// A picture drawn at a new size first shows its older texture stretched; the frame after makes its own size,
// so that frame is drawn too, and only then is the picture idle.
TEST(FrameSkipSizes, APictureAtANewSizeIsDrawnAgainWithItsOwnTexture) {
    testkit::Harness h;
    World& world = h.World();
    world.RegisterScene("Main", [](World&, engine::Scene&) {});
    world.LoadScene("Main");
    Scene scene = Build(world);
    scene.panel->sprite = Sprite::Shape(eSpriteKind::Circle, {0, 1, 0, 1});
    sdl::OffscreenRenderer renderer(1080, 1920, sdltest::Fonts());
    h.Step();
    ASSERT_TRUE(renderer.Draw(world));
    h.Step();
    ASSERT_FALSE(renderer.Draw(world));
    scene.panel->GetGameObject().GetRectTransform()->SetSizeDelta({300, 300});
    h.Step();
    EXPECT_TRUE(renderer.Draw(world)) << "the stretched older texture";
    h.Step();
    EXPECT_TRUE(renderer.Draw(world)) << "the picture's own size";
    h.Step();
    EXPECT_FALSE(renderer.Draw(world));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameSkip,
    ::testing::Values(
        Change{"transform",
               [](World&, Scene& s) {
                   s.sprite->GetTransform().SetPosition({0, 0, 0});
               },
               Screen(kSpriteAt)},
        Change{"active_flag", [](World&, Scene& s) { s.panel->GetGameObject().SetActive(false); }, kPanelAt},
        Change{"enabled_flag", [](World&, Scene& s) { s.sprite->SetEnabled(false); }, Screen(kSpriteAt)},
        Change{"text", [](World&, Scene& s) { s.label->text = "\u2588\u2588\u2588\u2588"; }, kLabelAt},
        Change{"colour",
               [](World&, Scene& s) {
                   s.panel->color = {0, 0, 1, 1};
               },
               kPanelAt},
        Change{"sprite_changed_in_place",
               [](World&, Scene& s) {
                   s.sprite->sprite->color = {0, 0, 1, 1};
               },
               Screen(kSpriteAt)},
        Change{"sprite_replaced",
               [](World&, Scene& s) {
                   s.sprite->sprite = sdltest::Square({1, 1, 1, 1});
               },
               Screen(kSpriteAt)},
        Change{"canvas_group_alpha", [](World&, Scene& s) { s.group->alpha = 0.2f; }, kPanelAt},
        Change{"ui_scale",
               [](World&, Scene& s) {
                   s.panel->GetTransform().SetLocalScale({0.1f, 0.1f, 1});
               },
               kPanelAt + glm::vec2(-80, -80)},
        Change{"camera_background",
               [](World&, Scene& s) {
                   s.camera->backgroundColor = {1, 1, 1, 1};
               },
               Screen({0, -3})},
        Change{"camera_moved",
               [](World&, Scene& s) {
                   s.camera->GetTransform().SetPosition({1, 0, 10});
               },
               Screen(kSpriteAt)},
        Change{"scene_loaded", [](World& w, Scene&) { w.LoadSceneAsync("Extra"); }, kPanelAt},
        Change{"scene_unloaded", [](World& w, Scene&) { w.UnloadSceneAsync("Main"); }, Screen(kSpriteAt)}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
