#include "web/BrowserRun.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "engine/Snapshot.h"

namespace web {

namespace {

// What the page runs: it outlives main, so it lives on the heap until the run ends.
struct BrowserRun {
    std::unique_ptr<engine::sdl::Runner> runner;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::sdl::SteppedRun> run;
    std::string snapshot;
    // The milliseconds the game took for its frames (stepping and drawing), for the page to report.
    double gameMilliseconds = 0;
};

BrowserRun* g_run = nullptr;

// The page's side (web/page/brinvale-page.js): how the run ended (an empty reason for a quit, else the error),
// and that a data file was written.
EM_JS(void, PageRunEnded, (const char* reason), {
    if (Module.brinvaleEnded) Module.brinvaleEnded(UTF8ToString(reason));
});
EM_JS(void, PageStoreData, (const char* file), {
    if (Module.brinvaleStore) Module.brinvaleStore(UTF8ToString(file));
});

void Frame(void* arg) {
    auto* state = static_cast<BrowserRun*>(arg);
    std::string error;
    try {
        const double start = emscripten_get_now();
        const bool more = state->run->Step();
        state->gameMilliseconds += emscripten_get_now() - start;
        if (more) return;
        state->run->Finish();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "the game stopped for an unknown reason";
    }
    if (!error.empty()) std::fprintf(stderr, "brinvale: %s\n", error.c_str());
    emscripten_cancel_main_loop();
    PageRunEnded(error.c_str());
}

}  // namespace

void RunInBrowser(std::unique_ptr<engine::sdl::Runner> runner, std::unique_ptr<engine::World> world) {
    g_run = new BrowserRun{std::move(runner), std::move(world), nullptr, {}};
    g_run->run = g_run->runner->Begin(*g_run->world);
    // 0 frames a second: the browser's animation frames, at the display's refresh rate.
    emscripten_set_main_loop_arg(&Frame, g_run, 0, false);
}

void StoreDataFile(const std::filesystem::path& file) { PageStoreData(file.string().c_str()); }

}  // namespace web

// The scene snapshot as JSON text (the --dump-scene schema), or null before the game runs. The text stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brinvale_snapshot() {
    if (!web::g_run) return nullptr;
    try {
        web::g_run->snapshot = engine::Snapshot::Text(*web::g_run->world);
    } catch (const std::exception& e) {
        web::g_run->snapshot = nlohmann::json{{"error", e.what()}}.dump();
    }
    return web::g_run->snapshot.c_str();
}

// Frames the world stepped so far and the milliseconds of game time they took, as [frames, milliseconds] in
// `out`. Calls of an idle window that took no frame cost next to nothing and count no frame.
extern "C" EMSCRIPTEN_KEEPALIVE void brinvale_frame_stats(double* out) {
    out[0] = web::g_run ? static_cast<double>(web::g_run->world->GetTime().FrameCount()) : 0;
    out[1] = web::g_run ? web::g_run->gameMilliseconds : 0;
}
