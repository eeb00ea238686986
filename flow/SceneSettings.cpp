/*
 * Turns JSON text into a table of scenes and answers lookups by position in it. LoadResource
 * fetches the text, hands it to Parse and turns Parse's exception into a reported error and a null
 * result. Both getters go through Find, which holds the range check.
 */
#include "flow/SceneSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/JsonText.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace flow {

// With three entries, 0 to 2 are found, while -1 and 3 give null. The pointer leads into
// dataTable, so it must not be kept across a change to the table.
const SceneDataChunk* SceneSettings::Find(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= dataTable.size()) return nullptr;
    return &dataTable[static_cast<size_t>(index)];
}

std::optional<std::string> SceneSettings::GetSceneName(int index) const {
    const SceneDataChunk* chunk = Find(index);
    return chunk ? std::optional<std::string>(chunk->sceneName) : std::nullopt;
}

std::string SceneSettings::GetDisplayGameName(int index) const {
    const SceneDataChunk* chunk = Find(index);
    return chunk ? chunk->displayName : std::string();
}

SceneSettings SceneSettings::Parse(std::string_view json) {
    nlohmann::json doc;
    try {
        doc = engine::ParseJsonText(json);
    } catch (const engine::JsonTextError& e) {
        // Rethrown as the type LoadResource catches, so broken JSON and a wrong shape end the same
        // way.
        throw std::invalid_argument(e.what());
    }
    if (!doc.is_object() || !doc.contains("dataTable") || !doc["dataTable"].is_array())
        throw std::invalid_argument("/dataTable: there is no \"dataTable\" array");
    SceneSettings settings;
    for (size_t i = 0; i < doc["dataTable"].size(); ++i) {
        const auto& entry = doc["dataTable"][i];
        SceneDataChunk chunk;
        for (auto [key, field] :
             {std::pair{"displayName", &chunk.displayName}, std::pair{"sceneObject", &chunk.sceneObject},
              std::pair{"sceneName", &chunk.sceneName}}) {
            // A missing key, or an entry that is not an object, leaves the field empty; the entry
            // is still added, so later ones keep their index.
            if (!entry.is_object() || !entry.contains(key)) continue;
            // The place counts from 0: a number as the second entry's sceneName gives
            // "/dataTable/1/sceneName: not text".
            if (!entry[key].is_string()) throw std::invalid_argument(fmt::format("/dataTable/{}/{}: not text", i, key));
            *field = entry[key].get<std::string>();
        }
        settings.dataTable.push_back(std::move(chunk));
    }
    return settings;
}

std::shared_ptr<SceneSettings> SceneSettings::LoadResource(engine::Resources& resources, const std::string& path) {
    const auto text = resources.LoadText(path);
    if (!text) return nullptr;
    try {
        return std::make_shared<SceneSettings>(Parse(*text));
    } catch (const std::invalid_argument& e) {
        const auto file = resources.Locate(path);
        resources.ReportAssetError(fmt::format("[SceneSettings] {} ({}) cannot be used: it is malformed at {}", path,
                                               file ? file->string() : path, e.what()));
        return nullptr;
    }
}

}  // namespace flow
