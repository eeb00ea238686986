// brinvale: plays the game. Headless runs step frames with a fixed delta and need no display.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "content/GameContent.h"
#include "engine/World.h"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brinvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brinvale";
    return std::filesystem::current_path() / "brinvale-data";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Brinvale - a merge-and-rescue puzzle game"};
    bool headless = false;
    int frames = 0;
    double fixedDt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string dataDir;
    std::string logFile;
    app.add_flag("--headless", headless, "Run without a display");
    app.add_option("--frames", frames, "Stop after N frames (headless)")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", fixedDt, "Seconds per frame (default 1/60)")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the shared random generator");
    app.add_option("--data-dir", dataDir, "Folder for the save file, preferences and logs");
    app.add_option("--log", logFile, "Also write log lines to FILE");
    CLI11_PARSE(app, argc, argv);

    engine::WorldOptions options;
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    options.assetRoot = content::DefaultAssetRoot();
    options.seed = seed;
    engine::World world(options);
    world.GetLog().AddSink(engine::Log::StdoutSink());
    if (!logFile.empty()) world.GetLog().AddSink(engine::Log::FileSink(logFile));
    content::RegisterContent(world);
    world.LoadScene(content::kSystemSceneName);
    if (!headless) {
        std::fprintf(stderr, "brinvale: the window backend is not built yet; run with --headless\n");
        return 2;
    }
    for (int i = 0; i < frames && !world.QuitRequested(); ++i) world.Step(fixedDt);
    world.NotifyApplicationQuit();
    return 0;
}
