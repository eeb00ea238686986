#pragma once
// Scene snapshots: everything loaded, as JSON - frame and times, the scenes in load order, the current flow, and
// every object (parents before children) with its path, activity, layer, tag, its rectangle on the reference
// screen and the fields each of its components describes. Taking one only reads: the game runs on the same.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

class SnapshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Snapshot {
    // The snapshot as a JSON value, keys in the documented order.
    static nlohmann::ordered_json Take(const World& world);
    // The snapshot as text: the header fields on the first line, then one object per line.
    static std::string Text(const World& world);
    // Writes Text to a file (its folder is made if missing); raises SnapshotError when it cannot.
    static void Write(const World& world, const std::filesystem::path& file);
    // Where an object is on the reference screen (pixels, y up, origin bottom-left): a UI element's rectangle
    // through its canvas, else the bounds of its renderers through the camera that draws them, else of its box
    // collider through the main camera. Empty when it has none or lies wholly off the screen.
    static std::optional<Rect> ScreenRect(const GameObject& object);
    // The file name of frame `frame` in a snapshot folder.
    static std::filesystem::path FrameFileName(const std::filesystem::path& dir, int64_t frame);
};

}  // namespace engine
