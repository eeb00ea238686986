/*
 * Judges from a snapshot and live UI raycasts whether a player could do something now. One pass
 * over the objects collects the controller, rescue area, touch surface and camera; a second looks
 * for buttons that a tap would reach. The camera position is kept between calls to notice
 * movement, and `_seen` is rewritten each time to describe what the verdict rests on.
 */
#include "monkey/ReadyCheck.h"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/Input.h"

namespace monkey {

namespace {

// The centre of a snapshot rectangle [x, y, width, height], if there is one.
std::optional<glm::vec2> Centre(const nlohmann::ordered_json& rect) {
    if (!rect.is_array() || rect.size() != 4) return std::nullopt;
    // [100, 200, 50, 80] gives (125, 240).
    return glm::vec2(rect[0].get<float>() + rect[2].get<float>() / 2, rect[1].get<float>() + rect[3].get<float>() / 2);
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Playable wins over Panning, and Panning over Panel, as the later ones replace only Unready. The
// snapshot should show the world as it is now, since raycast hits are looked up in it by id.
eReadiness ReadyCheck::Check(const engine::World& world, const nlohmann::ordered_json& snapshot) {
    const engine::Input* input = world.FindSystem<engine::Input>();
    struct Seen {
        std::string scene;
        std::string path;
    };
    std::unordered_map<int64_t, Seen> objects;
    const nlohmann::ordered_json* controller = nullptr;
    std::optional<glm::vec2> rescueArea;
    int64_t touchSurface = 0;
    std::optional<glm::vec3> camera;
    for (const auto& o : snapshot["objects"]) {
        const std::string& path = o["path"].get_ref<const std::string&>();
        // Inactive objects are recorded too, as this comes before the active test.
        objects[o["id"].get<int64_t>()] = {o["scene"].get<std::string>(), path};
        if (!o["active"].get<bool>()) continue;
        const auto& components = o["components"];
        if (auto c = components.find("BrinvaleController"); c != components.end()) controller = &*c;
        if (EndsWith(path, "RescueArea")) rescueArea = Centre(o["rect"]);
        if (EndsWith(path, "TouchSurface")) touchSurface = o["id"].get<int64_t>();
        if (auto c = components.find("Camera"); c != components.end() && o["tag"] == "MainCamera") {
            const auto& p = (*c)["position"];
            camera = glm::vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
    }
    // Whether a tap at `at` lands on the object `id` or inside it.
    const auto reaches = [&](glm::vec2 at, int64_t id) {
        // Without an input system nothing is reached, which rules out Playable and Panel.
        const engine::GameObject* hit = input ? input->RaycastUI(at) : nullptr;
        if (!hit) return false;
        if (hit->InstanceId() == id) return true;
        const auto target = objects.find(id);
        const auto landed = objects.find(hit->InstanceId());
        // A hit on "Panel/Ok/Label" counts for "Panel/Ok"; the added slash keeps "Panel/Ok2" out.
        return target != objects.end() && landed != objects.end() && landed->second.scene == target->second.scene &&
               landed->second.path.rfind(target->second.path + "/", 0) == 0;
    };

    _seen = fmt::format("flow {}", snapshot["flow"].dump());
    if (controller)
        _seen += fmt::format(", controller step {} pause {} interactable {}", (*controller)["step"].dump(),
                             (*controller)["pause"].dump(), (*controller)["interactable"].dump());
    eReadiness readiness = eReadiness::Unready;
    // The tap at the rescue area's centre must land on the touch surface, so anything covering it
    // there prevents Playable.
    if (controller && (*controller)["step"] == "Playing" && (*controller)["pause"] == false &&
        (*controller)["interactable"] == true && rescueArea && touchSurface && reaches(*rescueArea, touchSurface))
        readiness = eReadiness::Playable;
    // Needs a position from the previous call as well, so a first check cannot report Panning.
    const bool moved = camera && _camera && *camera != *_camera;
    _camera = camera;
    if (readiness == eReadiness::Unready && moved) readiness = eReadiness::Panning;
    std::string pressable;
    for (const auto& o : snapshot["objects"]) {
        const auto& components = o["components"];
        const auto button = components.find("Button");
        if (button == components.end() || !o["active"].get<bool>() || (*button)["interactable"] != true) continue;
        const std::string& path = o["path"].get_ref<const std::string&>();
        // Skipped so that the pause button alone does not make the game count as ready.
        if (EndsWith(path, "PauseButton")) continue;
        const auto at = Centre(o["rect"]);
        if (!at || !reaches(*at, o["id"].get<int64_t>())) continue;
        pressable += (pressable.empty() ? "" : " ") + path;
        // The loop goes on after the first hit so that `_seen` names every button that takes a
        // tap.
        if (readiness == eReadiness::Unready) readiness = eReadiness::Panel;
    }
    _seen += ", buttons taking a tap: " + (pressable.empty() ? std::string("none") : pressable);
    return readiness;
}

}  // namespace monkey
