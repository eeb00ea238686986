// Scene snapshots of small hand-built scenes: rectangles through canvases and cameras, hierarchy order, activity
// and component fields, and that taking them leaves the game as it was.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Snapshot.h"
#include "engine/UI.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
using Json = nlohmann::ordered_json;

// An orthographic camera at (x, y, 10) looking down -z, 5 units half-height: 192 reference pixels a unit.
Camera& AddCamera(World& w, const std::string& name, glm::vec2 at, bool main) {
    GameObject& go = w.CreateGameObject(name);
    if (main) go.SetTag("MainCamera");
    go.GetTransform().SetPosition({at, 10.0f});
    return go.AddComponent<Camera>();
}

GameObject& AddElement(World& w, const std::string& name, Transform& parent, Rect r) {
    GameObject& go = w.CreateUIObject(name, &parent);
    auto* rt = go.GetRectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return go;
}

const Json& ObjectAt(const Json& snapshot, const std::string& path) {
    for (const Json& o : snapshot["objects"])
        if (o["path"] == path) return o;
    static const Json missing;
    ADD_FAILURE() << "no object at " << path;
    return missing;
}

// Draws a random number every frame, the way game code changes state.
class Wanderer : public ComponentT<Wanderer> {
public:
    void Describe(nlohmann::json& fields) const override { fields["x"] = _x; }

protected:
    void Update() override { _x += GetWorld().GetRandom().Range(0, 100); }

private:
    int _x = 0;
};

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = h.World();
        w.RegisterScene("Small", [this](World& world, Scene&) {
            camera = &AddCamera(world, "MainCamera", {0, 0}, true);
            GameObject& canvasGo = world.CreateUIObject("Canvas");
            canvasGo.AddComponent<Canvas>();
            GameObject& panel = AddElement(world, "Panel", canvasGo.GetTransform(), {100, 200, 400, 300});
            panel.AddComponent<CanvasGroup>().alpha = 0.5f;
            GameObject& button = AddElement(world, "PauseButton", panel.GetTransform(), {10, 20, 50, 60});
            button.AddComponent<Image>().color = {1.0f, 0.5f, 0.25f, 1.0f};
            button.AddComponent<Button>().interactable = false;
            GameObject& label = AddElement(world, "Label", button.GetTransform(), {0, 0, 50, 60});
            label.AddComponent<Text>().text = "Pause";
            label.SetActive(false);
            GameObject& sprite = world.CreateGameObject("Shark");
            sprite.GetTransform().SetPosition({1, 2, 0});
            sprite.AddComponent<SpriteRenderer>().sprite = Sprite::Emoji("\xF0\x9F\xA6\x88", "Shark");
            GameObject& far = world.CreateGameObject("FarAway");
            far.GetTransform().SetPosition({100, 0, 0});
            far.AddComponent<SpriteRenderer>().sprite = Sprite::Emoji("x");
            GameObject& box = world.CreateGameObject("Cell");
            box.GetTransform().SetPosition({-1, -1, 0});
            box.AddComponent<BoxCollider>().size = {2, 1, 1};
            box.AddComponent<Animator>();
            box.AddComponent<Wanderer>();
            box.AddComponent<Wanderer>();
        });
        w.LoadScene("Small");
        h.Step();
    }
    testkit::Harness h;
    Camera* camera = nullptr;
};

TEST_F(SnapshotTest, HeaderNamesFrameTimesScreenScenesAndFlow) {
    h.World().SetCurrentFlowName("FlowInGame");
    h.Step(119);
    const Json s = Snapshot::Take(h.World());
    EXPECT_EQ(s["frame"], 120);
    EXPECT_EQ(s["time"], 2.0);
    EXPECT_EQ(s["unscaledTime"], 2.0);
    EXPECT_EQ(s["screen"], Json({1080, 1920}));
    EXPECT_EQ(s["activeScene"], "Small");
    EXPECT_EQ(s["scenes"], Json({"Small"}));
    EXPECT_EQ(s["flow"], "FlowInGame");
    std::vector<std::string> keys;
    for (const auto& [key, value] : s.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "unscaledTime", "screen", "activeScene", "scenes",
                                              "flow", "appPaused", "objects"}));
    h.World().SetCurrentFlowName("");
    EXPECT_TRUE(Snapshot::Take(h.World())["flow"].is_null());
    EXPECT_EQ(s["appPaused"], false);
    h.World().NotifyApplicationPause(true);
    EXPECT_EQ(Snapshot::Take(h.World())["appPaused"], true);
    h.World().NotifyApplicationPause(false);
    EXPECT_EQ(Snapshot::Take(h.World())["appPaused"], false);
}

TEST_F(SnapshotTest, ObjectsComeParentsFirstInHierarchyOrderWithStableIds) {
    const Json s = Snapshot::Take(h.World());
    std::vector<std::string> paths;
    for (const Json& o : s["objects"]) paths.push_back(o["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"MainCamera", "Canvas", "Canvas/Panel", "Canvas/Panel/PauseButton",
                                               "Canvas/Panel/PauseButton/Label", "Shark", "FarAway", "Cell"}));
    const Json& label = ObjectAt(s, "Canvas/Panel/PauseButton/Label");
    EXPECT_FALSE(label["active"]);
    EXPECT_TRUE(ObjectAt(s, "Canvas/Panel/PauseButton")["active"]);
    EXPECT_EQ(label["scene"], "Small");
    EXPECT_EQ(label["layer"], "Default");
    EXPECT_EQ(ObjectAt(s, "MainCamera")["tag"], "MainCamera");

    // A new object takes a new id; the others keep theirs.
    h.World().CreateGameObject("Late");
    h.Step();
    const Json later = Snapshot::Take(h.World());
    for (const std::string& path : paths) EXPECT_EQ(ObjectAt(later, path)["id"], ObjectAt(s, path)["id"]) << path;
    EXPECT_GT(ObjectAt(later, "Late")["id"].get<int>(), ObjectAt(s, "Cell")["id"].get<int>());
}

TEST_F(SnapshotTest, RectsAreReferencePixelsThroughCanvasAndCamera) {
    const Json s = Snapshot::Take(h.World());
    // UI: the element's rectangle inside its parents on the reference screen, y up.
    EXPECT_EQ(ObjectAt(s, "Canvas")["rect"], Json({0, 0, 1080, 1920}));
    EXPECT_EQ(ObjectAt(s, "Canvas/Panel")["rect"], Json({100, 200, 400, 300}));
    EXPECT_EQ(ObjectAt(s, "Canvas/Panel/PauseButton")["rect"], Json({110, 220, 50, 60}));
    // An inactive element still has its place.
    EXPECT_EQ(ObjectAt(s, "Canvas/Panel/PauseButton/Label")["rect"], Json({110, 220, 50, 60}));
    // A 1 x 1 sprite at (1, 2) seen by the camera at the origin: 192 pixels a unit around the screen's centre.
    EXPECT_EQ(ObjectAt(s, "Shark")["rect"], Json({540 + 192 - 96, 960 + 384 - 96, 192, 192}));
    // A 2 x 1 box collider at (-1, -1) through the main camera.
    EXPECT_EQ(ObjectAt(s, "Cell")["rect"], Json({540 - 192 - 192, 960 - 192 - 96, 384, 192}));
    // Wholly off the screen, or nothing to measure: null.
    EXPECT_TRUE(ObjectAt(s, "FarAway")["rect"].is_null());
    EXPECT_TRUE(ObjectAt(s, "MainCamera")["rect"].is_null());

    // The camera pans: the sprite moves left on the screen, the far one stays off it.
    camera->GetTransform().SetPosition({0.5f, 0, 10});
    const Json panned = Snapshot::Take(h.World());
    EXPECT_EQ(ObjectAt(panned, "Shark")["rect"], Json({540 + 96 - 96, 960 + 384 - 96, 192, 192}));
    // A sprite on a layer no camera draws has no rect.
    h.World().Find("Shark")->SetLayer(Layers::UI);
    camera->cullingMask = ~(1u << Layers::UI);
    EXPECT_TRUE(Snapshot::Take(h.World()).at("objects").at(5).at("rect").is_null());
}

TEST_F(SnapshotTest, WorldSpaceCanvasIsSeenThroughTheCamera) {
    World& w = h.World();
    GameObject& board = w.CreateUIObject("Board");
    Canvas& canvas = board.AddComponent<Canvas>();
    canvas.renderMode = eCanvasRenderMode::WorldSpace;
    board.GetRectTransform()->SetSizeDelta({200, 100});
    // 100 canvas units a world unit, centred one unit right of the camera.
    board.GetTransform().SetPosition({1, 0, 0});
    board.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // From the board's bottom-left corner (-100, -50): canvas x -50..0, y -50..0.
    AddElement(w, "Cell", board.GetTransform(), {50, 0, 50, 50});
    h.Step();
    const Json s = Snapshot::Take(w);
    EXPECT_EQ(ObjectAt(s, "Board")["rect"], Json({540 + 192 - 192, 960 - 96, 384, 192}));
    EXPECT_EQ(ObjectAt(s, "Board/Cell")["rect"], Json({540 + 192 - 96, 960 - 96, 96, 96}));
}

TEST_F(SnapshotTest, ComponentsDescribeTheirStateUnderTheirClassNames) {
    const Json s = Snapshot::Take(h.World());
    const Json& button = ObjectAt(s, "Canvas/Panel/PauseButton")["components"];
    EXPECT_EQ(button.dump(), R"({"RectTransform":{},"Image":{"color":[1.0,0.5,0.25,1.0],"sprite":null},)"
                             R"("Button":{"interactable":false}})");
    EXPECT_EQ(ObjectAt(s, "Canvas/Panel")["components"]["CanvasGroup"], Json({{"alpha", 0.5}}));
    EXPECT_EQ(ObjectAt(s, "Canvas/Panel/PauseButton/Label")["components"]["Text"], Json({{"text", "Pause"}}));
    EXPECT_EQ(ObjectAt(s, "Shark")["components"].dump(), R"({"Transform":{},"SpriteRenderer":{}})");
    EXPECT_EQ(ObjectAt(s, "MainCamera")["components"]["Camera"],
              Json({{"position", {0.0, 0.0, 10.0}}, {"renderType", "Base"}}));
    const Json& cell = ObjectAt(s, "Cell")["components"];
    EXPECT_EQ(cell["BoxCollider"], Json({{"enabled", true}, {"size", {2.0, 1.0, 1.0}}}));
    EXPECT_EQ(cell["Animator"], Json({{"state", ""}}));
    // Two components of one class: the second is told apart by its number.
    EXPECT_TRUE(cell.contains("Wanderer"));
    EXPECT_TRUE(cell.contains("Wanderer#2"));
}

TEST_F(SnapshotTest, TakingSnapshotsLeavesTheGameAsItWas) {
    // The same scene in a second world, stepped without snapshots, ends in the same state.
    testkit::Harness quiet;
    quiet.World().RegisterScene("Small", [](World& world, Scene&) {
        AddCamera(world, "MainCamera", {0, 0}, true);
        world.CreateGameObject("Cell").AddComponent<Wanderer>();
    });
    testkit::Harness watched;
    watched.World().RegisterScene("Small", [](World& world, Scene&) {
        AddCamera(world, "MainCamera", {0, 0}, true);
        world.CreateGameObject("Cell").AddComponent<Wanderer>();
    });
    quiet.World().LoadScene("Small");
    watched.World().LoadScene("Small");
    for (int i = 0; i < 30; ++i) {
        quiet.Step();
        watched.Step();
        Snapshot::Text(watched.World());
    }
    EXPECT_EQ(Snapshot::Text(watched.World()), Snapshot::Text(quiet.World()));
    EXPECT_NE(Snapshot::Take(quiet.World())["objects"][1]["components"]["Wanderer"]["x"], 0);
}

TEST_F(SnapshotTest, TextIsOneHeaderLineThenOneObjectPerLine) {
    const std::string text = Snapshot::Text(h.World());
    EXPECT_EQ(Json::parse(text), Snapshot::Take(h.World()));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 8 + 1);
    testkit::TempDir dir;
    const auto file = dir.Path() / "deep" / "s.json";
    Snapshot::Write(h.World(), file);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THROW(Snapshot::Write(h.World(), file / "below-a-file.json"), SnapshotError);
}

}  // namespace
