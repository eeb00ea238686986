#pragma once
// A table of scenes by index: the name a scene is loaded by and the name shown for it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace flow {

struct SceneDataChunk {
    std::string displayName;
    // The scene asset as the editor knows it; the game loads scenes by sceneName.
    std::string sceneObject;
    std::string sceneName;
};

class SceneSettings {
public:
    static constexpr const char* ResourcePath = "Settings/SceneSettings";

    std::vector<SceneDataChunk> dataTable;

    // Null for an index outside the table.
    std::optional<std::string> GetSceneName(int index) const;
    // Empty text for an index outside the table.
    std::string GetDisplayGameName(int index) const;

    // Raises std::invalid_argument with the reason when the text is not a scene table.
    static SceneSettings Parse(std::string_view json);
    // The asset at `path`; null when it is missing or malformed (which is logged).
    static std::shared_ptr<SceneSettings> LoadResource(engine::Resources& resources, const std::string& path);

private:
    const SceneDataChunk* Find(int index) const;
};

}  // namespace flow
