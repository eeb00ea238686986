/*
 * Turns what a finished run left on disk into values a test can compare: the bytes of a file as
 * text, and the occupied grid cells of a parsed snapshot as sorted lines.
 */
#include "tests/sdl/SceneReading.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sdltest {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> GridItems(const nlohmann::json& snapshot) {
    std::vector<std::string> items;
    for (const auto& o : snapshot["objects"]) {
        // The component is looked up only after `contains`, because indexing a const json object
        // with a missing key is undefined.
        if (!o["active"] || !o["components"].contains("GrabItemBehaviour")) continue;
        const auto& item = o["components"]["GrabItemBehaviour"];
        if (item["empty"]) continue;
        items.push_back(std::to_string(item["cell"][0].get<int>()) + "," + std::to_string(item["cell"][1].get<int>()) +
                        " " + item["type"].get<std::string>() + " " + std::to_string(item["grade"].get<int>()));
    }
    // Sorted as text, so "10,0" comes before "2,0"; expected lists must follow that order.
    std::sort(items.begin(), items.end());
    return items;
}

}  // namespace sdltest
