/*
 * Finds the asset folder, registers the game's content with a world and starts the game there.
 * RegisterContent has to run before StartGame, which loads a scene by its name.
 */
#include "content/GameContent.h"

#include <cstdlib>

#include "common/PhysicsLayers.h"
#include "common/PlayerSettings.h"
#include "content/LevelScene.h"
#include "content/SystemScene.h"
#include "content/TitleScene.h"
#include "services/ServiceStartup.h"

namespace content {

std::filesystem::path DefaultAssetRoot() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("BRINVALE_ASSETS"); env && *env) return env;
    return ShippedAssetRoot();
}

std::filesystem::path ShippedAssetRoot() { return std::filesystem::path(BRINVALE_ASSET_DIR); }

void RegisterContent(engine::World& world) {
    PhysicsLayers::Register(world);
    RegisterSystemScene(world);
    RegisterTitleScene(world);
    RegisterLevelScenes(world);
}

void StartGame(engine::World& world) {
    // The player's choices are in force before the first sound and the first vibration.
    PlayerSettings::Of(world);
    world.LoadScene(kSystemSceneName);
    services::RunOnApplicationLoaded(world);
}

}  // namespace content
