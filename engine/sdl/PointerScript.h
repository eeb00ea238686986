#pragma once
// A scripted finger for headless runs: pointer events by frame, read from a text file.
//
// One event per line:   FRAME ACTION X Y   or   FRAME key NAME
//   FRAME   the frame the event reaches the game in, 1 for the first frame; frames never go back
//   ACTION  down, move or up
//   X Y     the position in reference pixels (1080 x 1920 portrait), y growing upward
//   NAME    a key pressed: escape
// '#' starts a comment that runs to the end of the line; blank lines are ignored. Numbers may carry a sign
// ('+5' is 5); a UTF-8 byte-order mark at the start of the file and carriage returns at line ends are ignored.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace engine::sdl {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    int64_t frame = 1;
    ePointerAction action = ePointerAction::Down;
    glm::vec2 position{0.0f};
    // A key press in place of a pointer event (action and position are then unused).
    std::optional<eKey> key;
};

class PointerScript {
public:
    // The line format, as shown by --help.
    static constexpr const char* kFormat =
        "one event per line: FRAME down|move|up X Y (frame 1 is the first; X Y in reference pixels of the "
        "1080 x 1920 screen, y up) or FRAME key escape; '#' starts a comment";

    // Raises ScriptError naming `sourceName` and the line number of the first malformed line.
    static PointerScript Parse(std::string_view text, const std::string& sourceName);
    // Raises ScriptError when the file cannot be read or is malformed.
    static PointerScript Load(const std::filesystem::path& path);

    // One event as a script line ("12 up 560 900"); positions keep every bit of their float value.
    static std::string Line(int64_t frame, ePointerAction action, glm::vec2 position);
    // One key press as a script line ("12 key escape").
    static std::string Line(int64_t frame, eKey key);

    const std::vector<ScriptEvent>& Events() const { return _events; }
    // Queues the events of `frame` in file order; call before stepping that frame.
    void QueueFrame(int64_t frame, Input& input) const;

private:
    std::vector<ScriptEvent> _events;
};

}  // namespace engine::sdl
