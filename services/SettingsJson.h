#pragma once
#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/JsonText.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace services::settings_json {

// The JSON object of a settings asset; raises std::invalid_argument, with the line and column, when the text
// is not one.
inline nlohmann::json ParseObject(std::string_view json) {
    nlohmann::json parsed;
    try {
        parsed = engine::ParseJsonText(json);
    } catch (const engine::JsonTextError& e) {
        throw std::invalid_argument(e.what());
    }
    if (!parsed.is_object()) throw std::invalid_argument("/: not a JSON object");
    return parsed;
}

// The string member `key` of `object` (found at JSON pointer `pointer`); raises std::invalid_argument when it
// is absent or not a string.
inline std::string RequireString(const nlohmann::json& object, const char* key, const std::string& pointer = "") {
    if (!object.contains(key) || !object[key].is_string())
        throw std::invalid_argument(fmt::format("{}/{}: \"{}\" must be a string", pointer, key, key));
    return object[key].get<std::string>();
}

// Loads a settings asset of type T through T::Parse, with one log line when it is missing or malformed.
template <class T>
std::shared_ptr<T> Load(engine::Resources& resources, const std::string& path, const char* className) {
    engine::Log& log = resources.GetWorld().GetLog();
    const auto text = resources.LoadText(path);
    if (!text) {
        log.Error(fmt::format("[{}] no settings asset at {}; start-up goes on without it", className, path));
        return nullptr;
    }
    try {
        return std::make_shared<T>(T::Parse(*text));
    } catch (const std::invalid_argument& e) {
        const auto file = resources.Locate(path);
        resources.ReportAssetError(
            fmt::format("[{}] {} is not a valid settings asset ({} at {}); start-up goes on "
                        "without it",
                        className, path, file ? file->string() : path, e.what()));
        return nullptr;
    }
}

}  // namespace services::settings_json
