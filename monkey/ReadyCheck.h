#pragma once
// Whether the game answers a player, read from a scene snapshot (engine/Snapshot.h) of the world. The game is
// ready when it is
//   playable: a level's controller (BrinvaleController) is at step "Playing", interactable and not paused, and a
//     tap in its rescue area reaches the play area's touch surface (nothing covers the level);
//   panning: the main camera has moved since the last look;
//   showing a panel: an active, interactable button other than the level's pause button takes a tap at the
//     centre of its rectangle (the tap reaches the button or something inside it) - the pause menu, a result
//     panel, the title screen.
// The reach of a tap is asked of the world's UI hit test, the same one a real tap goes through.
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/World.h"

namespace monkey {

enum class eReadiness { Unready, Playable, Panning, Panel };

class ReadyCheck {
public:
    // `snapshot`: Snapshot::Take of `world` as it is now.
    eReadiness Check(const engine::World& world, const nlohmann::ordered_json& snapshot);
    // What the last look saw, for a report: the flow, the controller's step and the buttons that took a tap.
    const std::string& Seen() const { return _seen; }

private:
    std::optional<glm::vec3> _camera;
    std::string _seen;
};

}  // namespace monkey
