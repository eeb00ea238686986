/*
 * Settles where the game's data lies and brings the game up in a world. The shipped folders come
 * from GameData::Find, and the environment variable replaces the asset folder alone, not the icon
 * or the level sources. RegisterContent has to run before StartGame, which loads its scene by
 * name.
 */
#include "content/GameContent.h"

#include <cstdlib>
#include <optional>

#include "common/PhysicsLayers.h"
#include "common/PlayerSettings.h"
#include "content/LevelScene.h"
#include "content/SystemScene.h"
#include "content/TitleScene.h"
#include "services/ServiceStartup.h"

namespace content {

namespace {

namespace fs = std::filesystem;

#ifndef __EMSCRIPTEN__
// The data of an installed program, relative to the folder it runs from (bin/ or games/).
std::optional<GameData> Installed() {
    std::error_code ec;
    // The link names the running binary, so the working directory plays no part; if it cannot be
    // read, nothing counts as installed.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    for (const char* relative : {"../share/brinvale", "../share/games/brinvale"}) {
        // A program in /opt/x/bin first tries /opt/x/share/brinvale, which counts only if it holds
        // an assets folder.
        const fs::path dir = (program.parent_path() / relative).lexically_normal();
        if (fs::is_directory(dir / "assets", ec)) return GameData::In(dir);
    }
    return std::nullopt;
}
#endif

}  // namespace

GameData GameData::In(const fs::path& dir) { return {dir / "assets", dir / "icon.png", {}}; }

GameData GameData::Find() {
#ifdef __EMSCRIPTEN__
    return {BRINVALE_ASSET_DIR, {}, {}};
#else
    // The disk is searched once, at the first call; every later call returns the same answer.
    static const GameData found = Installed().value_or(
        GameData{BRINVALE_ASSET_DIR, BRINVALE_ICON_FILE, fs::path(BRINVALE_ASSET_DIR).parent_path() / "levels"});
    return found;
#endif
}

std::filesystem::path AssetRootFromEnvironment(const std::filesystem::path& shipped) {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("BRINVALE_ASSETS"); env && *env) return env;
    return shipped;
}

std::filesystem::path DefaultAssetRoot() { return AssetRootFromEnvironment(ShippedAssetRoot()); }

std::filesystem::path ShippedAssetRoot() { return GameData::Find().assets; }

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
