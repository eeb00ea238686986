/*
 * Turns a scene snapshot in JSON into what a player would see: panels, buttons, grid, items and
 * waiting characters. Read goes over the objects twice, first for the controller, then for the
 * rest, and joins items to tiles only at the end, when all tiles are known. Along the way it
 * builds a signature of the watched objects, so that comparing two views shows whether anything
 * moved. The lookups Button, Tile and GridAtRest then work on the finished view and return
 * pointers into it, valid only while the view lives unchanged.
 */
#include "bot/ScreenView.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

using Json = nlohmann::ordered_json;

// Expects four values, x, y, width and height. An object without such an array has no place on the
// screen, and callers must handle the empty result.
std::optional<engine::Rect> RectOf(const Json& object) {
    const auto it = object.find("rect");
    if (it == object.end() || !it->is_array() || it->size() != 4) return std::nullopt;
    return engine::Rect{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

// The result points into the snapshot, which must outlive it; null means that the object has no
// such component.
const Json* Component(const Json& object, const char* name) {
    const auto components = object.find("components");
    if (components == object.end()) return nullptr;
    const auto it = components->find(name);
    return it == components->end() ? nullptr : &*it;
}

// Reads a field without ever failing on its absence: a null `fields`, a missing name, a null value
// and a value of the wrong type all give `fallback`. That lets the result of Component be passed
// in unchecked.
template <class T>
T Field(const Json* fields, const char* name, T fallback) {
    if (!fields) return fallback;
    const auto it = fields->find(name);
    if (it == fields->end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

eMergeItemType TypeOf(const Json* fields) {
    return config::MergeItemTypeFromName(Field<std::string>(fields, "type", "")).value_or(eMergeItemType::Undefined);
}

std::string FullPath(const Json& object) {
    return Field<std::string>(&object, "scene", "") + "/" + Field<std::string>(&object, "path", "");
}

// Each of the four values may differ by up to 1.5, so an item at x 101.5 still counts as lying on
// a tile at x 100, while one at 102 does not.
bool Near(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kSlack = 1.5f;
    return std::abs(a.x - b.x) <= kSlack && std::abs(a.y - b.y) <= kSlack && std::abs(a.width - b.width) <= kSlack &&
           std::abs(a.height - b.height) <= kSlack;
}

// Matches whole path parts only: "Main/Panel/NextButton" ends with "NextButton", but
// "Main/Panel/OldNextButton" does not, as the character before the name must be a slash.
bool EndsWithName(const std::string& path, const std::string& name) {
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

// Adds the object's id, rectangle and component fields as text. A change in any of them makes the
// signature differ, and the bot then waits for another look.
void Sign(std::string& signature, const Json& object, const Json* fields) {
    signature += std::to_string(Field<int64_t>(&object, "id", 0));
    const auto rect = object.find("rect");
    if (rect != object.end()) signature += rect->dump();
    if (fields) signature += fields->dump();
    signature += ';';
}

}  // namespace

ScreenView ScreenView::Read(const Json& snapshot) {
    ScreenView view;
    view.flow = Field<std::string>(&snapshot, "flow", "");
    const auto objectsIt = snapshot.find("objects");
    if (objectsIt == snapshot.end() || !objectsIt->is_array()) return view;
    const Json& objects = *objectsIt;

    // The controller first: it says which stage's characters are waiting.
    for (const Json& object : objects) {
        if (!Field<bool>(&object, "active", false)) continue;
        const Json* controller = Component(object, "BrinvaleController");
        if (!controller) continue;
        view.inLevel = true;
        view.controllerId = Field<int64_t>(&object, "id", 0);
        view.level = Field<int>(controller, "level", 0);
        view.stage = Field<int>(controller, "stage", 0);
        view.gameLevel = Field<int>(controller, "gameLevel", 0);
        const auto grabbed = controller->find("grabbed");
        // The fallbacks lean towards not playing: a missing step, interactable or pause field
        // gives false. An item still held also blocks play.
        view.playing = Field<std::string>(controller, "step", "") == "Playing" &&
                       Field<bool>(controller, "interactable", false) && !Field<bool>(controller, "pause", true) &&
                       (grabbed == controller->end() || grabbed->is_null());
        Sign(view.signature, object, controller);
        // The first active controller decides; further ones are ignored.
        break;
    }
    // Used only when the snapshot gives no screen size; the characters' rectangles are tested
    // against it.
    glm::vec2 screen{1080.0f, 1920.0f};
    if (const auto size = snapshot.find("screen"); size != snapshot.end() && size->is_array() && size->size() == 2)
        screen = {(*size)[0].get<float>(), (*size)[1].get<float>()};

    struct Tile {
        glm::ivec2 cell;
        engine::Rect rect;
    };
    std::vector<Tile> tiles;
    std::vector<std::pair<ScreenItem, bool>> items;  // with whether the item is stable
    for (const Json& object : objects) {
        if (!Field<bool>(&object, "active", false)) continue;
        const std::optional<engine::Rect> rect = RectOf(object);
        // One object is read as only the first kind that matches in this chain. The checks for
        // panels, buttons and the rescue area further down are separate and apply to it as well.
        if (const Json* item = Component(object, "GrabItemBehaviour")) {
            const auto cell = item->find("cell");
            if (Field<bool>(item, "empty", true) || cell == item->end() || !cell->is_array() || cell->size() != 2 ||
                !rect)
                continue;
            ScreenItem seen;
            seen.cell = {(*cell)[0].get<int>(), (*cell)[1].get<int>()};
            seen.type = TypeOf(item);
            seen.grade = Field<int>(item, "grade", 0);
            seen.check = Field<bool>(item, "check", false);
            seen.rect = *rect;
            // Whether the item rests cannot be told yet, as its tile may come later in the list,
            // so the stable flag is carried along.
            items.emplace_back(seen, Field<std::string>(item, "state", "") == "Stable");
            Sign(view.signature, object, item);
        } else if (const Json* tile = Component(object, "ItemBackgroundGridBehaviour")) {
            const auto cell = tile->find("cell");
            if (cell == tile->end() || !cell->is_array() || cell->size() != 2 || !rect) continue;
            tiles.push_back({{(*cell)[0].get<int>(), (*cell)[1].get<int>()}, *rect});
            // Only the id and rectangle of a tile are signed; its component fields are left out.
            Sign(view.signature, object, nullptr);
        } else if (const Json* balloon = Component(object, "RescueTargetBalloon")) {
            // The characters of the stage in view are the ones wholly on the screen; the other stages' stand
            // beside it, off the screen or cut by its edge.
            if (!rect || rect->x < 0 || rect->x + rect->width > screen.x || rect->y < 0 ||
                rect->y + rect->height > screen.y)
                continue;
            const std::string state = Field<std::string>(balloon, "state", "");
            ScreenTarget target;
            target.type = TypeOf(balloon);
            target.grade = Field<int>(balloon, "grade", 0);
            // "Rescue" gives rescued and settled, "MergeWait" rescued but not settled, and any
            // other state settled but not rescued. GridAtRest thus holds the bot back during
            // "MergeWait".
            target.rescued = state == "Rescue" || state == "MergeWait";
            target.settled = state != "MergeWait";
            view.targets.push_back(target);
            Sign(view.signature, object, balloon);
        } else if (const Json* fade = Component(object, "FadeMask")) {
            // With several masks the strongest counts, so the view is clear only when all of them
            // are.
            view.fade = std::max(view.fade, Field<float>(fade, "alpha", 0.0f));
            Sign(view.signature, object, fade);
        } else if (Field<std::string>(&object, "tag", "") == "MainCamera") {
            Sign(view.signature, object, Component(object, "Camera"));
        }
        // The first panel found stays. Its path ends in a slash, so that a button under
        // "Main/Result2" is not taken for one inside "Main/Result".
        if (Component(object, "SuccessResultUI") && view.panel == ePanel::None) {
            view.panel = ePanel::Success;
            view._panelPath = FullPath(object) + "/";
        } else if (Component(object, "FailedResultUI") && view.panel == ePanel::None) {
            view.panel = ePanel::Failure;
            view._panelPath = FullPath(object) + "/";
        } else if (Component(object, "OptionMenu") && view.panel == ePanel::None) {
            view.panel = ePanel::Pause;
            view._panelPath = FullPath(object) + "/";
        }
        if (const Json* button = Component(object, "Button")) {
            // Skipping the rest loses nothing, since the rescue area below needs a rectangle too.
            if (!rect) continue;
            view.buttons.push_back({FullPath(object), *rect, Field<bool>(button, "interactable", false)});
            Sign(view.signature, object, button);
        }
        if (!view.rescueArea && rect && Field<std::string>(&object, "layer", "") == "ThrowItem" &&
            Field<bool>(Component(object, "BoxCollider"), "enabled", false))
            view.rescueArea = rect;
    }

    // The grid is as large as the highest cell in view: tiles up to (3, 4) give 4 columns and 5
    // rows.
    for (const Tile& tile : tiles) {
        view.gridSize.x = std::max(view.gridSize.x, tile.cell.x + 1);
        view.gridSize.y = std::max(view.gridSize.y, tile.cell.y + 1);
    }
    // Cells start out without a tile, so gaps in the grid stay empty. Storage runs column by
    // column: in a 4 by 5 grid, cell (2, 3) is at 2 * 5 + 3 = 13. Tile uses the same formula, and
    // both must change together.
    view.tiles.assign(static_cast<size_t>(view.gridSize.x * view.gridSize.y), std::nullopt);
    for (const Tile& tile : tiles)
        if (tile.cell.x >= 0 && tile.cell.y >= 0)
            view.tiles[static_cast<size_t>(tile.cell.x * view.gridSize.y + tile.cell.y)] = tile.rect;
    for (auto& [item, stable] : items) {
        const engine::Rect* tile = view.Tile(item.cell);
        // Resting takes both: a stable state and a place on the item's own tile. An item whose
        // cell has no tile never rests, which keeps GridAtRest false.
        item.resting = stable && tile && Near(item.rect, *tile);
        view.items.push_back(item);
    }
    return view;
}

// While a panel is up, only buttons beneath it are found, so one of the same name behind it is
// never tapped. Of several matches the first in snapshot order is returned, and null if there is
// none.
const ScreenButton* ScreenView::Button(const std::string& name) const {
    for (const ScreenButton& button : buttons) {
        if (!_panelPath.empty() && button.path.rfind(_panelPath, 0) != 0) continue;
        if (EndsWithName(button.path, name)) return &button;
    }
    return nullptr;
}

// Null both for a cell outside the grid and for a gap within it.
const engine::Rect* ScreenView::Tile(glm::ivec2 cell) const {
    if (cell.x < 0 || cell.y < 0 || cell.x >= gridSize.x || cell.y >= gridSize.y) return nullptr;
    const auto& tile = tiles[static_cast<size_t>(cell.x * gridSize.y + cell.y)];
    return tile ? &*tile : nullptr;
}

// A view without tiles is never at rest. With tiles but no items or characters it is, as there is
// nothing left to wait for.
bool ScreenView::GridAtRest() const {
    if (gridSize.x <= 0 || gridSize.y <= 0) return false;
    if (!std::all_of(items.begin(), items.end(), [](const ScreenItem& i) { return i.resting; })) return false;
    return std::all_of(targets.begin(), targets.end(), [](const ScreenTarget& t) { return t.settled; });
}

}  // namespace bot
