// The pointer script: any text is a script or one ScriptError naming the line; a script's events are in frame
// order from frame 1 with finite positions (or a known key), and writing them back in the format reads the same events.
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/sdl/PointerScript.h"
#include "fuzz/FuzzCheck.h"

namespace {

const char* ActionName(engine::ePointerAction action) {
    switch (action) {
        case engine::ePointerAction::Down:
            return "down";
        case engine::ePointerAction::Move:
            return "move";
        default:
            return "up";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::sdl::PointerScript script;
    try {
        script = engine::sdl::PointerScript::Parse(text, "fuzz.txt");
    } catch (const engine::sdl::ScriptError& e) {
        FUZZ_CHECK(std::string_view(e.what()).starts_with("fuzz.txt:"));
        return 0;
    }
    std::string written;
    int64_t last = 1;
    for (const auto& e : script.Events()) {
        FUZZ_CHECK(e.frame >= last);
        FUZZ_CHECK(std::isfinite(e.position.x) && std::isfinite(e.position.y));
        last = e.frame;
        if (e.key)
            written += fmt::format("{} key {}\n", e.frame, engine::KeyName(*e.key));
        else
            written += fmt::format("{} {} {} {}\n", e.frame, ActionName(e.action), e.position.x, e.position.y);
    }
    const auto again = engine::sdl::PointerScript::Parse(written, "written.txt");
    FUZZ_CHECK(again.Events().size() == script.Events().size());
    for (size_t i = 0; i < script.Events().size(); ++i) {
        const auto& a = script.Events()[i];
        const auto& b = again.Events()[i];
        FUZZ_CHECK(a.frame == b.frame && a.key == b.key);
        FUZZ_CHECK(a.key || (a.action == b.action && a.position == b.position));
    }
    return 0;
}
