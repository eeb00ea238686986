/*
 * Turns the members of a JSON object into C++ values, raising JsonFormatError at the member's
 * pointer when a kind or range is wrong. The typed reads all go through Find, which records the
 * key asked for. RejectUnknownMembers compares the object with that record, so it must come after
 * the last read. The reader keeps a reference to the JSON value, not a copy, so the value must
 * outlive it.
 */
#include "config/JsonObjectReader.h"

#include <cmath>
#include <limits>
#include <utility>

#include "config/JsonFormatError.h"
#include "engine/JsonText.h"

namespace config {

namespace {

std::string KindOf(const nlohmann::json& value) { return value.type_name(); }

// A short picture of a wrong value for a message: small values as written, containers by their kind.
std::string Shown(const nlohmann::json& value) {
    if (value.is_structured()) return KindOf(value);
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

float FiniteFloat(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_number()) throw JsonFormatError(pointer, "expected a number, found " + KindOf(value));
    const double d = value.get<double>();
    // Tested as a double, before narrowing: 1e39 is a finite double but lies above the largest
    // float, about 3.4e38, so it raises here instead of reaching a cast that cannot hold it.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw JsonFormatError(pointer, "number out of range: " + Shown(value));
    return static_cast<float>(d);
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text) {
    try {
        return engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& e) {
        // Rethrown as the config error type, so that loaders need to catch just one type for bad
        // syntax and bad shape.
        throw JsonFormatError(e.Location(), e.Message());
    }
}

std::string JsonPointerChild(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        // Both characters have a meaning inside a JSON pointer. One pass over the key keeps the
        // "~" of a fresh "~1" from being escaped again: "a/b~c" becomes "a~1b~0c".
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointerChild(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

JsonObjectReader::JsonObjectReader(const nlohmann::json& value, std::string pointer)
    : _value(value), _pointer(std::move(pointer)) {
    // The message uses the member _pointer because the parameter has already been moved from.
    if (!_value.is_object()) throw JsonFormatError(_pointer, "expected an object, found " + KindOf(_value));
}

const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
    // Recorded before the lookup, so a member written as null still counts as known although the
    // caller gets no value.
    _known.emplace(key);
    const auto it = _value.find(key);
    if (it == _value.end() || it->is_null()) return nullptr;
    return &*it;
}

const nlohmann::json* JsonObjectReader::FindArray(std::string_view key) {
    const nlohmann::json* v = Find(key);
    if (v && !v->is_array()) throw JsonFormatError(PointerOf(key), "expected an array, found " + KindOf(*v));
    return v;
}

const nlohmann::json* JsonObjectReader::FindObject(std::string_view key) {
    const nlohmann::json* v = Find(key);
    if (v && !v->is_object()) throw JsonFormatError(PointerOf(key), "expected an object, found " + KindOf(*v));
    return v;
}

std::string JsonObjectReader::String(std::string_view key, std::string fallback) {
    // A written empty string is a value and is kept; the fallback replaces an absent or null
    // member only.
    return OptionalString(key).value_or(std::move(fallback));
}

std::optional<std::string> JsonObjectReader::OptionalString(std::string_view key) {
    const nlohmann::json* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw JsonFormatError(PointerOf(key), "expected a string, found " + KindOf(*v));
    return v->get<std::string>();
}

bool JsonObjectReader::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw JsonFormatError(PointerOf(key), "expected true or false, found " + KindOf(*v));
    return v->get<bool>();
}

int32_t JsonObjectReader::Int32(std::string_view key, int32_t fallback) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    // Non-negative and negative numbers can be stored in different kinds, so each is compared in
    // its own type. 3000000000 fails the first test, -5 passes the second, and 5.0 fails both
    // because it is stored as a floating-point number.
    const bool fits =
        (v->is_number_unsigned() && v->get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}) ||
        (v->is_number_integer() && !v->is_number_unsigned() &&
         v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
         v->get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) throw JsonFormatError(PointerOf(key), "expected a 32-bit integer, found " + Shown(*v));
    return static_cast<int32_t>(v->get<int64_t>());
}

uint8_t JsonObjectReader::UInt8(std::string_view key, uint8_t fallback) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    // The nlohmann parser stores non-negative integers as unsigned, so -1 and 3.0 fail on kind and
    // 256 fails on range. A JSON value built in code from a signed int would be refused too, even
    // when it is positive.
    if (!v->is_number_unsigned() || v->get<uint64_t>() > 255)
        throw JsonFormatError(PointerOf(key), "expected an integer from 0 to 255, found " + Shown(*v));
    return static_cast<uint8_t>(v->get<uint64_t>());
}

float JsonObjectReader::Float(std::string_view key, float fallback) {
    const nlohmann::json* v = Find(key);
    return v ? FiniteFloat(*v, PointerOf(key)) : fallback;
}

glm::vec3 JsonObjectReader::Vec3(std::string_view key) {
    const nlohmann::json* v = Find(key);
    return v ? ReadJsonVec3(*v, PointerOf(key)) : glm::vec3(0);
}

void JsonObjectReader::RejectUnknownMembers() const {
    // Members come in key order, so with several unknown names the error tells of the first in
    // that order, not the first in the text.
    for (const auto& [key, value] : _value.items())
        if (!_known.count(key)) throw JsonFormatError(PointerOf(key), "unknown field \"" + key + "\"");
}

glm::vec3 ReadJsonVec3(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_array() || value.size() != 3)
        throw JsonFormatError(pointer, "expected an array of three numbers [x, y, z], found " + Shown(value));
    glm::vec3 out(0);
    // A bad element is located by its index, for example "/offsetPosition/1". A null element
    // raises, unlike a null in place of the whole array, which Vec3 reads as zero.
    for (size_t i = 0; i < 3; ++i)
        out[static_cast<glm::length_t>(i)] = FiniteFloat(value[i], JsonPointerChild(pointer, i));
    return out;
}

}  // namespace config
