#include "content/GameContent.h"

#include <cstdlib>

#include "services/KestraneDebuggerForceDisabler.h"
#include "services/ServiceStartup.h"
#include "services/SimpleAnalyticsInitializer.h"
#include "ui/AssetErrorPanelBehaviour.h"

namespace content {

std::filesystem::path DefaultAssetRoot() {
    if (const char* env = std::getenv("BRINVALE_ASSETS"); env && *env) return env;
    return ShippedAssetRoot();
}

std::filesystem::path ShippedAssetRoot() { return std::filesystem::path(BRINVALE_ASSET_DIR); }

void RegisterContent(engine::World& world) {
    world.RegisterScene(kSystemSceneName, [](engine::World& w, engine::Scene&) {
        // The analytics components report the game start and hide the analytics debug panel when it starts.
        engine::GameObject& analytics = w.CreateGameObject("Analytics");
        analytics.AddComponent<services::SimpleAnalyticsInitializer>();
        analytics.AddComponent<services::KestraneDebuggerForceDisabler>();
        // A malformed asset shows on screen as well as in the log.
        w.CreateUIObject("AssetErrors").AddComponent<ui::AssetErrorPanelBehaviour>();
    });
}

void StartGame(engine::World& world) {
    world.LoadScene(kSystemSceneName);
    services::RunOnApplicationLoaded(world);
}

}  // namespace content
