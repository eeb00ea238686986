// The data folder: whatever the device identifier, preferences, analytics log and save files hold (any bytes, or
// a folder, a FIFO or a link to a file outside in a file's place: a part of "/", "|" or "@"), the game starts
// without an exception and without waiting; it ends with a usable device identifier, preferences that are a JSON
// object, an event log of whole events holding this run's start, every damaged file's bytes kept (a damaged save
// under the first free "user.unreadable" name, never over an earlier copy) and nothing outside the folder
// changed; the player it saves is the one the next start loads, unless the save itself could not be read, which
// is then left as it was and never written over.
#include <sys/stat.h>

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

constexpr const char* kVictimBytes = "a file outside the data folder\n";

bool IsPlanted(const std::string& part) { return part == "/" || part == "|" || part == "@"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(std::string(reinterpret_cast<const char*>(data), size));
    const auto& scratch = fuzz::FreshScratchDir();
    const auto dir = scratch / "data";
    const auto victim = scratch / "victim";
    std::filesystem::create_directory(dir);
    fuzz::WriteFile(victim, kVictimBytes);
    for (size_t i = 0; i < parts.size() && i < std::size(kFiles); ++i) {
        if (parts[i] == "/")
            std::filesystem::create_directory(dir / kFiles[i]);
        else if (parts[i] == "|")
            ::mkfifo((dir / kFiles[i]).c_str(), 0600);
        else if (parts[i] == "@")
            std::filesystem::create_symlink(victim, dir / kFiles[i]);
        else
            fuzz::WriteFile(dir / kFiles[i], parts[i]);
    }
    const auto original = [&](size_t i) { return i < parts.size() && !IsPlanted(parts[i]) ? parts[i] : std::string(); };
    // The save is a folder, FIFO or link: it cannot be read, so it is never replaced.
    constexpr size_t kSave = 3;
    const bool saveUnreadable = parts.size() > kSave && IsPlanted(parts[kSave]);

    int64_t token = 0;
    {
        Start start(dir);
        auto user = start.user ? start.user : std::make_shared<userdata::User>();
        token = user->Token() == 777 ? 778 : 777;
        user->SetToken(token);
        FUZZ_CHECK(start.manager->UnreadableSave().empty() == !saveUnreadable);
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
    FUZZ_CHECK(!again.exceptions);
    FUZZ_CHECK(fuzz::ReadFile(victim) == kVictimBytes);
    if (saveUnreadable) {
        struct stat info {};
        FUZZ_CHECK(::lstat((dir / kFiles[kSave]).c_str(), &info) == 0);
        FUZZ_CHECK(!again.user && !again.manager->UnreadableSave().empty());
        return 0;
    }
    FUZZ_CHECK(again.user && again.user->Token() == token);
    return 0;
}
