// The data folder: whatever the device identifier, preferences, analytics log and save files hold (any bytes,
// or a folder in a file's place), the game starts without an exception; it ends with a usable device
// identifier, preferences that are a JSON object, an event log of whole events holding this run's start,
// and every damaged file's bytes kept (a damaged save under the first free "user.unreadable" name, never over an
// earlier copy); the player it saves is the one the next start loads.
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/GameContent.h"
#include "engine/JsonText.h"
#include "engine/World.h"
#include "fuzz/FuzzCheck.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace {

const char* const kFiles[] = {"device-id", "prefs.json",   "analytics.jsonl", "user",
                              "user.tmp",  "user.tmp.bak", "prefs.json.tmp",  "user.unreadable"};

bool IsJsonObject(std::string_view text) {
    try {
        return engine::ParseJsonText(text).is_object();
    } catch (const engine::JsonTextError&) {
        return false;
    }
}

// Starts the game on `dir`, as the app does, with the save manager's boot: the saved player or a new one.
struct Start {
    explicit Start(const std::filesystem::path& dir)
        : world(engine::WorldOptions{.dataDir = dir, .assetRoot = content::ShippedAssetRoot()}) {
        world.GetLog().AddSink([this](const engine::LogLine& line) {
            if (line.text.starts_with("[Exception]")) exceptions = true;
        });
        content::RegisterContent(world);
        content::StartGame(world);
        manager = world.FindObjectOfType<userdata::SaveManagerBehaviour>();
        if (!manager) manager = &world.CreateGameObject("System").AddComponent<userdata::SaveManagerBehaviour>();
        world.Step(1.0 / 60);
        user = manager->LoadUserData<userdata::User>();
    }
    engine::World world;
    userdata::SaveManagerBehaviour* manager = nullptr;
    std::shared_ptr<userdata::User> user;
    bool exceptions = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(std::string(reinterpret_cast<const char*>(data), size));
    const auto& dir = fuzz::FreshScratchDir();
    for (size_t i = 0; i < parts.size() && i < std::size(kFiles); ++i) {
        if (parts[i] == "/")
            std::filesystem::create_directory(dir / kFiles[i]);
        else
            fuzz::WriteFile(dir / kFiles[i], parts[i]);
    }
    const auto original = [&](size_t i) { return i < parts.size() && parts[i] != "/" ? parts[i] : std::string(); };

    int64_t token = 0;
    {
        Start start(dir);
        auto user = start.user ? start.user : std::make_shared<userdata::User>();
        token = user->Token() == 777 ? 778 : 777;
        user->SetToken(token);
        start.manager->RegisterTargetUserData(user);
        start.manager->SetActiveInitializedApp();
        start.manager->FlushAllBuffer();
        for (int frame = 0; frame < 3; ++frame) start.world.Step(1.0 / 60);
        FUZZ_CHECK(!start.exceptions);

        // The identifier is the file's first line (a line end written on another system aside). It is read (and
        // a damaged file rebuilt) on first use, which the start skips when the preferences hold an ad user id.
        const std::string deviceId = start.world.DeviceId();
        std::string idLine = fuzz::ReadFile(dir / "device-id");
        idLine = idLine.substr(0, idLine.find('\n'));
        if (idLine.ends_with('\r')) idLine.pop_back();
        FUZZ_CHECK(idLine == deviceId);
        const std::string prefs = fuzz::ReadFile(dir / "prefs.json");
        FUZZ_CHECK(IsJsonObject(prefs));
        const std::string events = fuzz::ReadFile(dir / "analytics.jsonl");
        FUZZ_CHECK(events.find("{\"event\":\"GameStart\"}\n") != std::string::npos);
        for (size_t at = 0; at < events.size();) {
            const size_t end = events.find('\n', at);
            FUZZ_CHECK(IsJsonObject(std::string_view(events).substr(at, end - at)));
            at = end + 1;
        }
        // Damaged bytes are never lost: still in place, or set aside.
        for (size_t i : {0, 1, 2}) {
            const std::string bytes = original(i);
            if (bytes.empty()) continue;
            const std::string now = fuzz::ReadFile(dir / kFiles[i]);
            if (i == 1 && IsJsonObject(bytes)) {
                // Whole preferences stay, with every value this game stores (strings) kept.
                const auto before = engine::ParseJsonText(bytes);
                const auto after = engine::ParseJsonText(now);
                for (const auto& [key, value] : before.items())
                    if (value.is_string()) FUZZ_CHECK(after.contains(key));
                continue;
            }
            const bool kept = now == bytes || (i == 2 && now.starts_with(bytes)) ||
                              fuzz::ReadFile(dir / (std::string(kFiles[i]) + ".unreadable")) == bytes ||
                              fuzz::ReadFile(dir / (std::string(kFiles[i]) + ".unreadable.2")) == bytes;
            FUZZ_CHECK(kept);
        }
        // A save that did not load is kept under a free name, and a copy kept before is never replaced.
        if (!original(7).empty()) FUZZ_CHECK(fuzz::ReadFile(dir / "user.unreadable") == original(7));
        if (!start.user && !original(3).empty()) {
            bool kept = false;
            for (const char* name : {"user.unreadable", "user.unreadable.2", "user.unreadable.3"})
                kept = kept || fuzz::ReadFile(dir / name) == original(3);
            FUZZ_CHECK(kept);
        }
    }
    Start again(dir);
    FUZZ_CHECK(again.user && again.user->Token() == token);
    FUZZ_CHECK(!again.exceptions);
    return 0;
}
