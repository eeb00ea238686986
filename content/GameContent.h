#pragma once
// The game's content: registers its scenes, templates and asset root with a world.
#include <filesystem>

#include "engine/World.h"

namespace content {

// The folder holding the data assets: BRINVALE_ASSETS when set, else the shipped ones.
std::filesystem::path DefaultAssetRoot();
// The game's own data assets (content/assets of the source tree); they fill in what another asset folder lacks.
std::filesystem::path ShippedAssetRoot();
// Registers the game's physics layers and every scene builder and template of the game.
void RegisterContent(engine::World& world);
// The name of the persistent scene the game starts with.
inline constexpr const char* kSystemSceneName = "System";
// Starts the game in a world whose content is registered: the system scene loads, then the services start.
void StartGame(engine::World& world);

}  // namespace content
