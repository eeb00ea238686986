#pragma once
// The game's content: registers its scenes, templates and asset root with a world.
#include <filesystem>

#include "engine/World.h"

namespace content {

// The game's own data: its data assets and the window's icon. An installed program finds them beside itself
// (../share/brinvale or ../share/games/brinvale, so that an installed tree can be moved); a program in a build
// tree reads the source tree's.
struct GameData {
    std::filesystem::path assets;
    std::filesystem::path icon;
    // The level sources the assets were built from: the source tree's for a build tree, none when installed.
    std::filesystem::path levelSources;
    // Beside the running program, else the source tree's.
    static GameData Find();
    // A folder laid out as an installed share/brinvale: assets/ and icon.png.
    static GameData In(const std::filesystem::path& dir);
};

// The folder holding the data assets: BRINVALE_ASSETS when set, else the shipped ones.
std::filesystem::path DefaultAssetRoot();
// BRINVALE_ASSETS when set, else `shipped`.
std::filesystem::path AssetRootFromEnvironment(const std::filesystem::path& shipped);
// The game's own data assets (GameData::Find()); they fill in what another asset folder lacks.
std::filesystem::path ShippedAssetRoot();
// Registers the game's physics layers and every scene builder and template of the game.
void RegisterContent(engine::World& world);
// The name of the persistent scene the game starts with.
inline constexpr const char* kSystemSceneName = "System";
// Starts the game in a world whose content is registered: the system scene loads, then the services start.
void StartGame(engine::World& world);

}  // namespace content
