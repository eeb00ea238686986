/*
 * Lays out a JSON value by walking it recursively and appending to one string, with two spaces of
 * indent per level and a newline at the end. The default JSON object type keeps its keys sorted,
 * so equal values give equal text.
 */
#include "tools/levels/PrettyJson.h"

#include <algorithm>

namespace levels {

namespace {

// The caller has already written the indent of the opening bracket. At depth 1 the members are
// indented by four spaces and the closing bracket by two.
void Write(const nlohmann::json& value, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<size_t>(depth) * 2, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, member] : value.items()) {
            // Passing the key through a JSON value quotes and escapes it.
            out += indent + nlohmann::json(key).dump() + ": ";
            Write(member, depth + 1, out);
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else if (value.is_array() && !value.empty()) {
        // An array stays on one line if it holds no object or array, whatever its length: [1, 2,
        // 3] does, while [[1, 2]] is broken up.
        const bool flat = std::none_of(value.begin(), value.end(), [](const auto& v) { return v.is_structured(); });
        if (flat) {
            out += "[";
            for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out += indent;
            Write(value[i], depth + 1, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else {
        // Plain values end up here, and so do empty objects and arrays, which print as {} and [].
        out += value.dump();
    }
}

}  // namespace

std::string PrettyJson(const nlohmann::json& value) {
    std::string out;
    Write(value, 0, out);
    return out + "\n";
}

}  // namespace levels
