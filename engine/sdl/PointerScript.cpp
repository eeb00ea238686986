/*
 * Turns script text into a list of events ordered by frame, hands them to the input one frame at a
 * time, and writes single events back in the same format. Load reads the whole file and passes its
 * text to Parse, which stops at the first bad line with a ScriptError. Parse refuses a frame lower
 * than the one before it, and the binary search in QueueFrame depends on that order.
 */
#include "engine/sdl/PointerScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/FloatText.h"

namespace engine::sdl {

namespace {

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // The tokens are views into the caller's text and hold only while it lives. j equals i
        // only when trailing blanks ran to the end of the line, and then there is no token to add.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A number as a spreadsheet or a program may write it: an optional sign, '+' included.
template <class T>
bool ParseNumber(std::string_view token, T& value) {
    // std::from_chars accepts '-' but not '+', so one leading '+' is dropped. It stays when
    // another sign follows, otherwise '+-5' would read as -5.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+') token.remove_prefix(1);
    if constexpr (std::is_floating_point_v<T>) {
        return ParseFloatText(token, value);
    } else {
        const char* end = token.data() + token.size();
        auto [ptr, ec] = std::from_chars(token.data(), end, value);
        // The whole token has to be used up: '12x' stops at the 'x' and fails, and so does a
        // number too large for T.
        return ec == std::errc() && ptr == end;
    }
}

}  // namespace

PointerScript PointerScript::Parse(std::string_view text, const std::string& sourceName) {
    PointerScript script;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    int64_t lastFrame = 1;
    size_t start = 0;
    // With <=, text after the last newline, even empty text, counts as a final line. When no
    // newline is left, end is the text size, so start moves past it and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto tokens = Tokens(line);
        if (tokens.empty()) continue;
        // Since fail throws, the code below each check may rely on it: tokens[2], and tokens[3]
        // for a pointer line, exist once the count has passed.
        const auto fail = [&](const std::string& why) {
            throw ScriptError(sourceName + ":" + std::to_string(lineNumber) + ": " + why);
        };
        const bool keyLine = tokens.size() >= 2 && tokens[1] == "key";
        if (keyLine ? tokens.size() != 3 : tokens.size() != 4)
            fail("expected 'FRAME down|move|up X Y' or 'FRAME key NAME', found '" + std::string(line) + "'");
        ScriptEvent e;
        if (!ParseNumber(tokens[0], e.frame) || e.frame < 1)
            fail("the frame '" + std::string(tokens[0]) + "' is not a whole number of 1 or more");
        // Equal frames are allowed, so several events can share a frame and keep their file order.
        if (e.frame < lastFrame)
            fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame) +
                 "; frames never go back");
        if (keyLine) {
            e.key = KeyFromName(tokens[2]);
            if (!e.key) fail("unknown key '" + std::string(tokens[2]) + "' (use escape)");
            lastFrame = e.frame;
            script._events.push_back(e);
            continue;
        }
        if (tokens[1] == "down")
            e.action = ePointerAction::Down;
        else if (tokens[1] == "move")
            e.action = ePointerAction::Move;
        else if (tokens[1] == "up")
            e.action = ePointerAction::Up;
        else
            fail("unknown action '" + std::string(tokens[1]) + "' (use down, move or up)");
        // Infinity and NaN are refused even where the text parses as a float.
        if (!ParseNumber(tokens[2], e.position.x) || !ParseNumber(tokens[3], e.position.y) ||
            !std::isfinite(e.position.x) || !std::isfinite(e.position.y))
            fail("the position '" + std::string(tokens[2]) + " " + std::string(tokens[3]) + "' is not two numbers");
        lastFrame = e.frame;
        script._events.push_back(e);
    }
    return script;
}

PointerScript PointerScript::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it passes this check and gives a
    // script without events.
    if (in.bad()) throw ScriptError(path.string() + ": cannot be read");
    return Parse(text.str(), path.string());
}

std::string PointerScript::Line(int64_t frame, ePointerAction action, glm::vec2 position) {
    const auto number = [](float v) { return ShortestFloatText(v); };
    const char* name = action == ePointerAction::Down ? "down" : action == ePointerAction::Move ? "move" : "up";
    return std::to_string(frame) + " " + name + " " + number(position.x) + " " + number(position.y);
}

std::string PointerScript::Line(int64_t frame, eKey key) {
    return std::to_string(frame) + " key " + std::string(KeyName(key));
}

void PointerScript::QueueFrame(int64_t frame, Input& input) const {
    // Finds the first event not before `frame`, then takes the run of equal ones: with events at
    // 3, 5 and 5, frame 5 queues two and frame 4 none. No position is kept, so asking for a frame
    // twice queues its events twice.
    auto it = std::lower_bound(_events.begin(), _events.end(), frame,
                               [](const ScriptEvent& e, int64_t f) { return e.frame < f; });
    for (; it != _events.end() && it->frame == frame; ++it) {
        if (it->key)
            input.QueueKey(*it->key);
        else
            input.QueuePointer(it->action, it->position);
    }
}

}  // namespace engine::sdl
