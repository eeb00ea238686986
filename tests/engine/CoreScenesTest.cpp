/*
 * Covers scene loading and unloading, asset lookup, ray casts against layers, layer naming and
 * camera projection. The scene tests register builders, load scenes additively and step the world,
 * since additive loads finish on a later frame. The ray test is a table: each RayCase supplies a
 * mask and a distance, and the same set of boxes is cast against every time. Layer names belong to
 * a world, so tests that use them name them again in their own world.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::GameObject;

struct Marker : engine::ComponentT<Marker> {
    // Tells the two levels apart once their objects are mixed in one search.
    int id = 0;
};

TEST(Scenes, AdditiveLoadsCompleteOnALaterFrameInStartOrder) {
    testkit::Harness h;
    auto& w = h.World();
    w.RegisterScene("System", [](engine::World& world, engine::Scene&) { world.CreateGameObject("Sys"); });
    for (int i = 1; i <= 2; ++i)
        w.RegisterScene("Level" + std::to_string(i), [i](engine::World& world, engine::Scene&) {
            auto& go = world.CreateGameObject("Root" + std::to_string(i));
            go.AddComponent<Marker>().id = i;
            go.SetTag("MainCamera");
        });
    w.LoadScene("System");
    std::vector<std::string> completed;
    // Level2 is started first on purpose, so completion in start order cannot be confused with
    // name or registration order.
    auto op2 = w.LoadSceneAsync("Level2");
    auto op1 = w.LoadSceneAsync("Level1");
    op2->OnCompleted([&] { completed.push_back("Level2"); });
    op1->OnCompleted([&] { completed.push_back("Level1"); });
    // Nothing of the scene exists until the next step, so even a lookup by name finds nothing.
    EXPECT_FALSE(op1->IsDone());
    EXPECT_EQ(w.GetSceneByName("Level1"), nullptr);
    h.Step();
    EXPECT_EQ(completed, (std::vector<std::string>{"Level2", "Level1"}));
    EXPECT_EQ(w.ActiveScene()->Name(), "System") << "loading additively does not change the active scene";
    auto markers = w.FindObjectsOfType<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(w.FindGameObjectsWithTag("MainCamera").size(), 2u);
    EXPECT_EQ(w.GetSceneByName("Level1")->RootObjects().size(), 1u);

    // An unknown scene throws from the call itself, not through the returned operation.
    EXPECT_THROW(w.LoadSceneAsync("Nowhere"), engine::SceneLoadError);

    EXPECT_TRUE(w.SetActiveScene("Level1"));
    // The unloaded scene is the active one, so another has to take over. Both that and the failed
    // lookup hold before the next step; the level's objects are counted after it.
    w.UnloadSceneAsync("Level1");
    EXPECT_EQ(w.ActiveScene()->Name(), "System");
    EXPECT_EQ(w.GetSceneByName("Level1"), nullptr);
    h.Step();
    ASSERT_EQ(w.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(w.FindObjectsOfType<Marker>()[0]->id, 2);
}

// Makes a helper object when it wakes, the way effect and shaker components do.
struct MakesHelper : engine::ComponentT<MakesHelper> {
    void Awake() override { GetWorld().CreateGameObject("Helper"); }
};

TEST(Scenes, ObjectsMadeWhileASceneWakesBelongToItAndObjectsCanMoveBetweenScenes) {
    testkit::Harness h;
    auto& w = h.World();
    w.RegisterScene("System", [](engine::World&, engine::Scene&) {});
    w.RegisterScene("Level", [](engine::World& world, engine::Scene&) {
        world.CreateGameObject("Maker").AddComponent<MakesHelper>();
    });
    w.LoadScene("System");
    w.LoadSceneAsync("Level");
    h.Step();
    GameObject* helper = w.Find("Helper");
    ASSERT_NE(helper, nullptr);
    // System is still the active scene, so the helper took its scene from the one being woken, not
    // from the active one.
    EXPECT_EQ(helper->GetScene()->Name(), "Level");

    GameObject& keep = w.CreateGameObject("Keep");
    keep.GetTransform().SetPosition({1, 2, 3});
    // Keep was made in System, so its end below shows that it now shares the fate of Level.
    w.MoveGameObjectToScene(keep, *w.GetSceneByName("Level"));
    EXPECT_EQ(keep.GetScene()->Name(), "Level");
    engine::Ref<GameObject> keepRef(keep);
    w.UnloadSceneAsync("Level");
    h.Step();
    EXPECT_EQ(w.Find("Helper"), nullptr);
    EXPECT_FALSE(keepRef);
}

TEST(Resources, DataAssetsByPathStayInsideTheAssetRoot) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "InGame");
    std::ofstream(dir.Path() / "InGame" / "Thing.json") << "{\"a\":1}";
    // A real file just outside the asset root, so the two failed lookups below cannot be put down
    // to a missing file.
    std::ofstream(dir.Path() / "secret.json") << "no";
    engine::World w(engine::WorldOptions{.assetRoot = dir.Path() / "InGame"});
    testkit::ErrorWatch errors(w.GetLog());
    // LoadText takes the path without its ".json" ending and returns an empty optional when
    // nothing is found.
    EXPECT_EQ(w.GetResources().LoadText("Thing").value_or(""), "{\"a\":1}");
    EXPECT_FALSE(w.GetResources().LoadText("Missing"));
    EXPECT_FALSE(w.GetResources().LoadText("../secret"));
    // The absolute path needs its own check, because joining an absolute path to a root with
    // std::filesystem discards the root.
    EXPECT_FALSE(w.GetResources().LoadText((dir.Path() / "secret").string()));
}

// Layers an engine test names for itself.
constexpr int kPickable = 6;
constexpr int kFloor = 7;

struct RayCase {
    const char* name;
    const char* maskText;
    // Null: the ray is cast without a mask.
    uint32_t (*mask)(const engine::Layers& layers);
    float maxDistance;
    // Compared only when hits are expected, so the cases with none leave it empty.
    const char* expectedFirst;
    float expectedDistance;
    size_t expectedCount;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// a failure would print raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name << ": mask " << c.maskText << ", max distance " << c.maxDistance << " -> " << c.expectedCount
        << " hits";
}

class Rays : public ::testing::TestWithParam<RayCase> {};

TEST_P(Rays, HitNearestFirstWithinMaskAndDistance) {
    const RayCase& c = GetParam();
    engine::World w;
    testkit::ErrorWatch errors(w.GetLog());
    engine::Layers& layers = engine::Layers::Of(w);
    layers.Name(kPickable, "Pickable");
    layers.Name(kFloor, "Floor");
    w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
    w.LoadScene("S");
    auto addBox = [&](const char* name, float z, int layer) {
        GameObject& go = w.CreateGameObject(name);
        go.GetTransform().SetPosition({0, 0, z});
        go.SetLayer(layer);
        go.AddComponent<engine::BoxCollider>();
    };
    // The farthest box is added first, so the expected nearest-first order cannot come from
    // creation order.
    addBox("Far", -20, kPickable);
    addBox("Near", -5, kFloor);
    addBox("Ignored", -3, engine::Layers::IgnoreRaycast);
    // The nearest box of all, on a layer the masks include. It would come first if a disabled
    // collider still took part.
    addBox("Disabled", -2, kPickable);
    w.Find("Disabled")->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // The ray runs from z 10 towards negative z and meets each box half a unit before its centre:
    // 12.5 for Ignored at -3, 14.5 for Near at -5 and 29.5 for Far at -20.
    const engine::Ray ray{{0, 0, 10}, {0, 0, -1}};
    // Leaving out the mask is not the same as passing Everything: the default skips the Ignore
    // Raycast layer, giving two hits instead of three.
    auto hits = c.mask ? engine::Physics::RaycastAll(w, ray, c.maxDistance, c.mask(layers))
                       : engine::Physics::RaycastAll(w, ray, c.maxDistance);
    ASSERT_EQ(hits.size(), c.expectedCount);
    if (c.expectedCount) {
        EXPECT_EQ(hits[0].collider->GetGameObject().Name(), c.expectedFirst);
        EXPECT_FLOAT_EQ(hits[0].distance, c.expectedDistance);
    }
}

uint32_t Everything(const engine::Layers&) { return engine::Layers::Everything; }

// A distance of 10 ends the ray at z 0, short of the first enabled box, whose face is at -2.5. A
// mask made of an unknown name has no bits, so it hits nothing. The last argument turns the case
// name into the test name, so names must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rays,
    ::testing::Values(RayCase{"everything", "Everything", Everything, 1000, "Ignored", 12.5f, 3},
                      RayCase{"no_mask", "none", nullptr, 1000, "Near", 14.5f, 2},
                      RayCase{"pickable_only", "{Pickable}",
                              [](const engine::Layers& l) { return l.GetMask({"Pickable"}); }, 1000, "Far", 29.5f, 1},
                      RayCase{"too_short", "Everything", Everything, 10, "", 0, 0},
                      RayCase{"unknown_layer", "{NoSuchLayer}",
                              [](const engine::Layers& l) { return l.GetMask({"NoSuchLayer"}); }, 1000, "", 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Layers, TheEngineNamesOnlyItsBuiltInLayersAndEachWorldKeepsItsOwnNames) {
    testkit::Harness first;
    testkit::Harness second;
    engine::Layers& layers = engine::Layers::Of(first.World());
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), engine::Layers::IgnoreRaycast);
    EXPECT_EQ(layers.LayerToName(engine::Layers::UI), "UI");
    EXPECT_EQ(layers.LayerToName(kPickable), "");
    layers.Name(kPickable, "Pickable");
    layers.Name(kPickable, "Pickable");  // again: nothing changes
    EXPECT_EQ(layers.NameToLayer("Pickable"), kPickable);
    // The unknown name adds no bit and does not spoil the bits of the others.
    EXPECT_EQ(layers.GetMask({"Pickable", "UI", "NoSuchLayer"}), (1u << kPickable) | (1u << engine::Layers::UI));
    EXPECT_EQ(engine::Layers::Of(second.World()).NameToLayer("Pickable"), -1);
    EXPECT_EQ(layers.LayerToName(-1), "");
    EXPECT_EQ(layers.LayerToName(32), "");
    // Unnamed layers report an empty name, but looking up the empty name must not return one of
    // them.
    EXPECT_EQ(layers.NameToLayer(""), -1);
}

TEST(Layers, NamingThatWouldMakeTheTableAmbiguousIsRefused) {
    testkit::Harness h;
    engine::Layers& layers = engine::Layers::Of(h.World());
    layers.Name(kPickable, "Pickable");
    EXPECT_THROW(layers.Name(kFloor, "Pickable"), std::invalid_argument) << "a name names one layer";
    EXPECT_THROW(layers.Name(kPickable, "Other"), std::invalid_argument) << "a named layer keeps its name";
    EXPECT_THROW(layers.Name(engine::Layers::UI, "Overlay"), std::invalid_argument) << "built-in";
    // Layers are bits of a 32-bit mask, so 0 to 31 are valid and 32 is the first beyond them.
    EXPECT_THROW(layers.Name(32, "Beyond"), std::invalid_argument);
    EXPECT_THROW(layers.Name(-1, "Before"), std::invalid_argument);
    EXPECT_THROW(layers.Name(kFloor, ""), std::invalid_argument);
    // The refused calls left the table as it was.
    EXPECT_EQ(layers.LayerToName(kFloor), "");
    EXPECT_EQ(layers.LayerToName(engine::Layers::UI), "UI");
}

TEST(Cameras, OrthographicAndPerspectiveProjectionsRoundTrip) {
    engine::World w;
    testkit::ErrorWatch errors(w.GetLog());
    w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
    w.LoadScene("S");
    GameObject& camGo = w.CreateGameObject("Cam");
    camGo.SetTag("MainCamera");
    camGo.GetTransform().SetPosition({2, 3, 10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographicSize = 8;
    EXPECT_EQ(engine::Camera::Main(w), &cam);

    const glm::vec3 v = cam.WorldToViewportPoint({2, 3, 0});
    // The point is straight ahead of the camera, so it falls in the middle of the view, and z is
    // its distance of 10.
    EXPECT_NEAR(v.x, 0.5f, 1e-5);
    EXPECT_NEAR(v.y, 0.5f, 1e-5);
    EXPECT_NEAR(v.z, 10.0f, 1e-4);
    // The camera is at y 3 and the size is 8, so the upper edge lies at y 11.
    const glm::vec3 top = cam.WorldToViewportPoint({2, 11, 0});
    EXPECT_NEAR(top.y, 1.0f, 1e-5) << "orthographic size is half the height";

    // The top right corner of a 1080 by 1920 screen. An orthographic ray keeps the view direction
    // and shifts its origin instead: up by 8, and right by 8 * 1080 / 1920 = 4.5, to x 6.5.
    const engine::Ray r = cam.ScreenPointToRay({1080, 1920, 0});
    EXPECT_NEAR(r.direction.z, -1.0f, 1e-5);
    EXPECT_NEAR(r.origin.y, 11.0f, 1e-4);
    EXPECT_NEAR(r.origin.x, 2 + 8 * 1080.0f / 1920.0f, 1e-4);

    cam.orthographic = false;
    cam.fieldOfView = 90;
    // The z of 10 is the depth in front of the camera, not a world coordinate, and it has to come
    // back unchanged.
    const glm::vec3 world = cam.ScreenToWorldPoint({270, 480, 10});
    const glm::vec3 back = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, 270, 1e-2);
    EXPECT_NEAR(back.y, 480, 1e-2);
    EXPECT_NEAR(back.z, 10, 1e-3);
    // The middle of the top edge, where a vertical field of view of 90 degrees puts the ray 45
    // degrees above the view axis. The z is negated because the camera looks along negative z.
    const engine::Ray pr = cam.ScreenPointToRay({540, 1920, 0});
    EXPECT_NEAR(glm::degrees(std::atan2(pr.direction.y, -pr.direction.z)), 45.0f, 1e-2);
}

}  // namespace
