/*
 * Checks that the ways of locating one UI element agree: where its canvas draws it, where the
 * camera sees its world position, and where a physics ray meets its collider. PlaneScene builds
 * the world for a given render mode, and its helpers express positions in screen pixels so that
 * the results can be compared in one unit. The parameterised cases repeat the same steps over
 * several canvas kinds, while the last case fires a ray at zero-scaled boxes with no UI involved.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "tests/testkit/Harness.h"

namespace engine {

// Cases list the render mode by name.
static void PrintTo(eCanvasRenderMode mode, std::ostream* os) {
    *os << (mode == eCanvasRenderMode::ScreenSpaceOverlay  ? "ScreenSpaceOverlay"
            : mode == eCanvasRenderMode::ScreenSpaceCamera ? "ScreenSpaceCamera"
                                                           : "WorldSpace");
}

}  // namespace engine

namespace {

using engine::eCanvasRenderMode;

// An orthographic main camera off the origin, a canvas of the given kind and one element on it (inside a
// scaled, offset parent) with a box collider sized to it.
struct PlaneScene {
    explicit PlaneScene(eCanvasRenderMode mode) {
        auto& camGo = w.CreateGameObject("Main Camera");
        camGo.SetTag("MainCamera");
        camGo.GetTransform().SetPosition({3, 1, 10});
        camera = &camGo.AddComponent<engine::Camera>();
        camera->orthographicSize = 9.6f;
        auto& canvasGo = w.CreateUIObject("Canvas");
        canvas = &canvasGo.AddComponent<engine::Canvas>();
        canvas->renderMode = mode;
        canvas->worldCamera = camera;
        // Only a world-space canvas gets its size and place here. 1080 x 1920 units at scale 0.01
        // make 10.8 x 19.2 world units, and 19.2 is twice the orthographic size of 9.6, so the
        // canvas fills the height of the view. Its x and y equal the camera's, which centres it.
        if (mode == eCanvasRenderMode::WorldSpace) {
            canvasGo.GetRectTransform()->SetSizeDelta({1080, 1920});
            canvasGo.GetTransform().SetPosition({3, 1, 0});
            canvasGo.GetTransform().SetLocalScale(glm::vec3(0.01f));
        }
        auto& parentGo = w.CreateUIObject("Parent", &canvasGo.GetTransform());
        parentGo.GetRectTransform()->SetAnchoredPosition({50, -300});
        parentGo.GetTransform().SetLocalScale({2, 2, 1});
        auto& go = w.CreateUIObject("Element", &parentGo.GetTransform());
        go.SetLayer(6);
        element = go.GetRectTransform();
        element->SetAnchoredPosition({40, 30});
        element->SetSizeDelta({100, 80});
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::BoxCollider>().size = {100, 80, 80};
        h.Step();
    }
    // Where the element is drawn, in screen pixels.
    glm::vec2 Drawn() const {
        // The rectangle is in canvas units. A world-space canvas takes its centre through its own
        // transform and then the camera; the other kinds only stretch the 1080 x 1920 layout to
        // the screen, so on a screen 540 wide an x of 200 becomes 100.
        const engine::Rect r = engine::UIQueries::ScreenRect(*element);
        if (canvas->renderMode == eCanvasRenderMode::WorldSpace) {
            const glm::vec3 world = canvas->GetTransform().TransformPoint(glm::vec3(r.Center(), 0));
            return glm::vec2(camera->WorldToScreenPoint(world));
        }
        return r.Center() * glm::vec2(w.ScreenWidth() / 1080.0f, w.ScreenHeight() / 1920.0f);
    }
    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    bool Hit(glm::vec2 screen) const {
        // The mask 1u << 6 selects the layer set on the element, so colliders on other layers
        // cannot answer the ray.
        return engine::Physics::Raycast(w, camera->ScreenPointToRay(glm::vec3(screen, 0)), 1000.0f, 1u << 6)
            .has_value();
    }

    // Members are initialised in this order, so the harness must stay above the reference taken
    // from it. The pointers are borrowed from that world and must not outlive it.
    testkit::Harness h;
    engine::World& w = h.World();
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* element = nullptr;
};

class UIWorldPlane : public ::testing::TestWithParam<eCanvasRenderMode> {};

TEST_P(UIWorldPlane, AnElementIsSeenWhereItIsDrawnAndFollowsTheFingerOverTheCanvasPlane) {
    PlaneScene s(GetParam());
    const glm::vec2 drawn = s.Drawn();
    // An overlay canvas is drawn straight in screen pixels, so it has no camera view to compare
    // with.
    if (GetParam() != eCanvasRenderMode::ScreenSpaceOverlay) {
        const glm::vec2 seen = s.ScreenOf(engine::UIQueries::WorldPosition(*s.element));
        EXPECT_NEAR(seen.x, drawn.x, 0.05f);
        EXPECT_NEAR(seen.y, drawn.y, 0.05f);
    }
    // The drag: the point of the canvas plane under the finger, then the element moved there.
    for (glm::vec2 finger : {glm::vec2(200, 300), glm::vec2(900, 1500)}) {
        glm::vec3 world;
        // ASSERT ends the case if the conversion fails, because `world` holds no value until then.
        // The second finger starts from where the first left the element, so a placement relative
        // to the old position would miss.
        ASSERT_TRUE(engine::UIQueries::ScreenPointToWorldPointInRectangle(*s.element, finger, nullptr, world));
        engine::UIQueries::SetWorldPosition(*s.element, world);
        EXPECT_NEAR(s.Drawn().x, finger.x, 0.05f);
        EXPECT_NEAR(s.Drawn().y, finger.y, 0.05f);
    }
}

// Canvases a camera sees.
class UIColliderPlane : public ::testing::TestWithParam<eCanvasRenderMode> {};

TEST_P(UIColliderPlane, ACollidersBoxIsWhereTheElementIsDrawnAndVanishesAtScaleZero) {
    PlaneScene s(GetParam());
    const glm::vec2 drawn = s.Drawn();
    // The drawn rectangle is 200 x 160 pixels (the parent doubles it).
    EXPECT_TRUE(s.Hit(drawn));
    // Half of 200 x 160 is 100 x 80: an offset of (95, 75) is just inside a corner, while 105
    // across or 85 up is just outside an edge.
    EXPECT_TRUE(s.Hit(drawn + glm::vec2(95, 75)));
    EXPECT_FALSE(s.Hit(drawn + glm::vec2(105, 0)));
    EXPECT_FALSE(s.Hit(drawn + glm::vec2(0, 85)));
    // Flat along the view, it is still a surface; scaled to nothing it is gone.
    s.element->SetLocalScale({1, 1, 0});
    EXPECT_TRUE(s.Hit(drawn));
    s.element->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(s.Hit(drawn));
}

INSTANTIATE_TEST_SUITE_P(Canvases, UIWorldPlane,
                         ::testing::Values(eCanvasRenderMode::ScreenSpaceCamera, eCanvasRenderMode::WorldSpace,
                                           eCanvasRenderMode::ScreenSpaceOverlay));
// The overlay kind is left out because Hit casts its ray through the camera.
INSTANTIATE_TEST_SUITE_P(Canvases, UIColliderPlane,
                         ::testing::Values(eCanvasRenderMode::ScreenSpaceCamera, eCanvasRenderMode::WorldSpace));

TEST(UIWorldPlane, MovingOntoAWorldObjectPutsTheElementOverItOnTheScreen) {
    PlaneScene s(eCanvasRenderMode::ScreenSpaceCamera);
    // The camera looks at x 3, y 1, so this point lies 2 units right and 5 up from the middle of
    // the view.
    const glm::vec3 balloon{5, 6, 0};
    engine::UIQueries::SetWorldPosition(*s.element, balloon);
    const glm::vec2 target = s.ScreenOf(balloon);
    EXPECT_NEAR(s.Drawn().x, target.x, 0.05f);
    EXPECT_NEAR(s.Drawn().y, target.y, 0.05f);
    // Under an ancestor scaled to nothing the element cannot be placed, and stays where it was.
    const glm::vec2 before = s.element->AnchoredPosition();
    // A zero scale has no inverse, so a world point cannot be turned back into an anchored
    // position. The exact comparison also fails if a NaN was written.
    s.element->Parent()->SetLocalScale(glm::vec3(0));
    engine::UIQueries::SetWorldPosition(*s.element, {0, 0, 0});
    EXPECT_EQ(s.element->AnchoredPosition(), before);
}

TEST(PhysicsRay, AnObjectScaledToZeroIsNeverHitAndDoesNotHideWhatLiesBehind) {
    testkit::Harness h;
    engine::World& w = h.World();
    auto box = [&](const char* name, float z, glm::vec3 scale) {
        auto& go = w.CreateGameObject(name);
        go.GetTransform().SetPosition({0, 0, z});
        go.GetTransform().SetLocalScale(scale);
        go.AddComponent<engine::BoxCollider>();
        return &go;
    };
    // This box is nearer to the ray's start than the flat one, so it would come first if it could
    // be hit.
    box("Zero", -1, glm::vec3(0));
    box("Flat", -5, {1, 1, 0});
    // Starting at z 10 and heading down z, the ray passes the zero box after 11 units and meets
    // the flat one at z -5 after 15.
    const engine::Ray ray{{0, 0, 10}, {0, 0, -1}};
    auto hits = engine::Physics::RaycastAll(w, ray);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Flat");
    EXPECT_NEAR(hits[0].distance, 15.0f, 1e-4f);
}

}  // namespace
