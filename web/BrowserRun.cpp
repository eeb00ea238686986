#include "web/BrowserRun.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "common/PlayerNotices.h"
#include "engine/Input.h"
#include "engine/Snapshot.h"
#include "userdata/SaveManagerBehaviour.h"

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
    // The loop is stopped until the page wakes it (idle), or held by the page (hidden, turned sideways, handed
    // to another tab).
    bool sleeping = false;
    bool held = false;
};

BrowserRun* g_run = nullptr;

// The key of the notice for progress the browser did not store (common/PlayerNotices.h).
constexpr const char* kStoreFailedNotice = "browser-store";

// The page's side (web/page/brinvale-page.js): how the run ended (an empty reason for a quit, else the error),
// and that a data file was written.
EM_JS(void, PageRunEnded, (const char* reason), {
    if (Module.brinvaleEnded) Module.brinvaleEnded(UTF8ToString(reason));
});
EM_JS(void, PageStoreData, (const char* file), {
    if (Module.brinvaleStore) Module.brinvaleStore(UTF8ToString(file));
});
// The loop is stopped for `seconds`: the page wakes it then, or at the next touch, key or resize.
EM_JS(void, PageSleep, (double seconds), {
    if (Module.brinvaleSleep) Module.brinvaleSleep(seconds);
});

void Frame(void* arg) {
    auto* state = static_cast<BrowserRun*>(arg);
    std::string error;
    try {
        const double start = emscripten_get_now();
        const bool more = state->run->Step();
        state->gameMilliseconds += emscripten_get_now() - start;
        if (more) {
            // An idle title or menu asks for no animation frames until something is due or happens.
            if (const double idle = state->run->IdleSeconds(); idle > 0 && !state->held) {
                state->sleeping = true;
                emscripten_pause_main_loop();
                PageSleep(idle);
            }
            return;
        }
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
    g_run = new BrowserRun{std::move(runner), std::move(world), nullptr, {}, 0, false, false};
    g_run->run = g_run->runner->Begin(*g_run->world);
    // 0 frames a second: the browser's animation frames, at the display's refresh rate.
    emscripten_set_main_loop_arg(&Frame, g_run, 0, false);
}

void StoreDataFile(const std::filesystem::path& file) { PageStoreData(file.string().c_str()); }

}  // namespace web

// Wakes a loop that sleeps while idle; a held loop stays held.
extern "C" EMSCRIPTEN_KEEPALIVE void brinvale_wake() {
    if (!web::g_run || !web::g_run->sleeping || web::g_run->held) return;
    web::g_run->sleeping = false;
    emscripten_resume_main_loop();
}

// The page is hidden, turned sideways or handed to another tab (1), or back in play (0): as an app sent to
// the background and back, the game keeps its progress and the loop stops until it plays again.
extern "C" EMSCRIPTEN_KEEPALIVE void brinvale_hold(int held) {
    if (!web::g_run) return;
    web::BrowserRun& run = *web::g_run;
    try {
        run.world->NotifyApplicationPause(held != 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brinvale: %s\n", e.what());
    }
    if (held && !run.held) {
        run.held = true;
        if (!run.sleeping) emscripten_pause_main_loop();
        run.sleeping = false;
    } else if (!held && run.held) {
        run.held = false;
        emscripten_resume_main_loop();
    }
}

// The phone's back gesture: what the Escape key does (closes the open menu, opens the pause menu).
extern "C" EMSCRIPTEN_KEEPALIVE void brinvale_back() {
    if (!web::g_run) return;
    web::g_run->world->System<engine::Input>().QueueKey(engine::eKey::Escape);
    brinvale_wake();
}

// The page could not store the data folder in the browser's storage (1, with the cause in the player's words), or
// stores it again (0): the player is told as the desktop tells of a data folder that cannot be written, since the
// progress is as much at risk.
extern "C" EMSCRIPTEN_KEEPALIVE void brinvale_store_failing(int failing, const char* cause) {
    if (!web::g_run) return;
    PlayerNotices& notices = PlayerNotices::Of(*web::g_run->world);
    if (failing)
        notices.Post(web::kStoreFailedNotice, userdata::SaveManagerBehaviour::WriteFailedText(cause ? cause : ""));
    else
        notices.Clear(web::kStoreFailedNotice);
    brinvale_wake();
}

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
