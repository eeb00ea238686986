#pragma once
// The game in a browser page: the frame loop runs from the page's animation frames, the data folder lives in the
// browser's storage, and the page can ask for the scene snapshot.
#include <filesystem>
#include <memory>

#include "engine/World.h"
#include "engine/sdl/Runner.h"

namespace web {

// Hands the run to the page's animation frames, one frame each, and returns at once: the runner and the world
// live on with the page. A run that ends (the game quits, an error) stops the frames and tells the page.
void RunInBrowser(std::unique_ptr<engine::sdl::Runner> runner, std::unique_ptr<engine::World> world);

// Copies the data folder into the browser's storage after `file` was written in it (WorldOptions::dataWritten);
// the page counts a save done once its copy is stored.
void StoreDataFile(const std::filesystem::path& file);

}  // namespace web
