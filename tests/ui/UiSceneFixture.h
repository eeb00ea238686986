#pragma once
// A world with one scene built by the test: fields set while the scene is built are in place before Awake,
// as they would be for objects placed in a scene.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/UI.h"
#include "tests/testkit/Harness.h"

namespace uitest {

class UiScene {
public:
    explicit UiScene(engine::WorldOptions options = {}) : h(std::move(options)) {}

    testkit::Harness h;
    engine::World& w = h.World();

    void Load(std::function<void(engine::World&)> build) {
        w.RegisterScene("Test", [build = std::move(build)](engine::World& world, engine::Scene&) { build(world); });
        w.LoadScene("Test");
    }

    // An overlay canvas over the whole reference screen.
    static engine::Transform& MakeCanvas(engine::World& world) {
        auto& go = world.CreateUIObject("Canvas");
        go.AddComponent<engine::Canvas>();
        return go.GetTransform();
    }
    // A 200 x 100 button centred on a screen position.
    static engine::Button& MakeButton(engine::World& world, engine::Transform& canvas, const std::string& name,
                                      glm::vec2 at) {
        auto& go = world.CreateUIObject(name, &canvas);
        auto* rect = go.GetRectTransform();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({200, 100});
        go.AddComponent<engine::Image>();
        return go.AddComponent<engine::Button>();
    }
    static engine::Text& MakeText(engine::World& world, engine::Transform& canvas, const std::string& name) {
        return world.CreateUIObject(name, &canvas).AddComponent<engine::Text>();
    }
};

}  // namespace uitest
