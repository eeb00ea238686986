#pragma once
// Reads the members of one JSON object of a data file, raising JsonFormatError with the member's JSON pointer
// for a value of the wrong kind and, on request, for members nobody asked for (a misspelt field name would
// otherwise be silently ignored).
#include <cstdint>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace config {

// Parses the text of a JSON file; text that is not JSON raises JsonFormatError located by line and column.
nlohmann::json ParseJsonText(std::string_view text);

// The JSON pointer of member `key` (or array index) below `pointer`.
std::string JsonPointerChild(const std::string& pointer, std::string_view key);
std::string JsonPointerChild(const std::string& pointer, size_t index);

class JsonObjectReader {
public:
    // Raises when `value` is not an object.
    JsonObjectReader(const nlohmann::json& value, std::string pointer);

    const std::string& Pointer() const { return _pointer; }
    std::string PointerOf(std::string_view key) const { return JsonPointerChild(_pointer, key); }

    // The member, or null when it is absent or JSON null.
    const nlohmann::json* Find(std::string_view key);
    // An array member, or null when it is absent or JSON null.
    const nlohmann::json* FindArray(std::string_view key);
    // An object member, or null when it is absent or JSON null.
    const nlohmann::json* FindObject(std::string_view key);

    // Absent or null members answer the fallback.
    std::string String(std::string_view key, std::string fallback = {});
    std::optional<std::string> OptionalString(std::string_view key);
    bool Bool(std::string_view key, bool fallback = false);
    int32_t Int32(std::string_view key, int32_t fallback = 0);
    uint8_t UInt8(std::string_view key, uint8_t fallback = 0);
    float Float(std::string_view key, float fallback = 0);
    // An array of three numbers; absent means the zero vector.
    glm::vec3 Vec3(std::string_view key);

    // Raises for the first member that none of the reads above asked for.
    void RejectUnknownMembers() const;

private:
    const nlohmann::json& _value;
    std::string _pointer;
    std::set<std::string, std::less<>> _known;
};

// An array of three numbers at `pointer`.
glm::vec3 ReadJsonVec3(const nlohmann::json& value, const std::string& pointer);

}  // namespace config
