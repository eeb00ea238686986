#pragma once
// What the player bot sees of the game: the scene snapshot read the way a player reads the screen - the grid's
// tiles and items with their pictures and places, the balloons of the characters waiting on the current stage,
// the rescue area, the open panels and the buttons with where they are and whether they are on.
#include <cstdint>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "config/MergeItemType.h"
#include "engine/Transform.h"

namespace bot {

struct ScreenItem {
    glm::ivec2 cell{0, 0};
    eMergeItemType type = eMergeItemType::Undefined;
    int grade = 0;
    bool check = false;    // the check mark: a waiting character asks for exactly this item
    bool resting = false;  // stable, grown in and standing on its tile
    engine::Rect rect;
};

struct ScreenTarget {
    eMergeItemType type = eMergeItemType::Undefined;
    int grade = 0;
    bool rescued = false;  // taken (its item may still be flying to it)
    bool settled = false;  // no item flying to it
};

struct ScreenButton {
    std::string path;  // the scene's name, then the object's path
    engine::Rect rect;
    bool interactable = false;
};

// Which panel covers the level.
enum class ePanel { None, Success, Failure, Pause };

struct ScreenView {
    std::string flow;
    // The level in play, when a level's controller is on screen.
    bool inLevel = false;
    int64_t controllerId = 0;
    int level = 0;         // the authored level shown (counted from 0)
    int stage = 0;         // its stage (counted from 0)
    int gameLevel = 0;     // the player's level (counted from 0, not looped)
    bool playing = false;  // the level takes drags: playing, not paused, nothing held
    glm::ivec2 gridSize{0, 0};
    std::vector<std::optional<engine::Rect>> tiles;  // by cell, column * rows + row
    std::vector<ScreenItem> items;
    std::vector<ScreenTarget> targets;  // the balloons of the characters in view, in their order
    std::optional<engine::Rect> rescueArea;
    float fade = 0;  // how much of the screen a fade covers (0 none, 1 all)
    ePanel panel = ePanel::None;
    std::vector<ScreenButton> buttons;  // the active buttons, in hierarchy order
    // Everything that moves when the game does; equal signatures of two looks mean the screen stood still.
    std::string signature;

    // Reads a snapshot as engine::Snapshot::Take gives it.
    static ScreenView Read(const nlohmann::ordered_json& snapshot);

    // The first active button named `name` under the open panel (or anywhere when no panel is open).
    const ScreenButton* Button(const std::string& name) const;
    // The cell's tile, when the grid has that cell.
    const engine::Rect* Tile(glm::ivec2 cell) const;
    // Every item stands still on its tile and no item flies to a character: the grid can be read and played.
    bool GridAtRest() const;

private:
    std::string _panelPath;
};

}  // namespace bot
