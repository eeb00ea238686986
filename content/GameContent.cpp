#include "content/GameContent.h"

#include <cstdlib>

namespace content {

std::filesystem::path DefaultAssetRoot() {
    if (const char* env = std::getenv("BRINVALE_ASSETS"); env && *env) return env;
    return std::filesystem::path(BRINVALE_ASSET_DIR);
}

void RegisterContent(engine::World& world) {
    world.RegisterScene(kSystemSceneName, [](engine::World&, engine::Scene&) {});
}

}  // namespace content
