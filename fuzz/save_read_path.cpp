// The whole save read path, as the game boots: a data folder holding any save file, backup and temporary file
// (raw bytes, or an encrypted document, or an encrypted document around any player JSON) loads a player or
// none without raising; a file that does not load is kept, not destroyed; a player that loads is the one the
// file holds; and the next save always works and is the one the next boot loads.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/DefineUserData.h"
#include "engine/DataFiles.h"
#include "engine/World.h"
#include "fuzz/FuzzCheck.h"
#include "userdata/SaveCipher.h"
#include "userdata/SaveDocument.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace {

userdata::SaveManagerBehaviour& Boot(engine::World& world) {
    world.RegisterScene("System", [](engine::World&, engine::Scene&) {});
    world.LoadScene("System");
    return world.CreateGameObject("System").AddComponent<userdata::SaveManagerBehaviour>();
}

// What one input part becomes on disk, by the mode byte.
std::string FileBytes(char mode, const std::string& part) {
    const std::string& password = Define::SaveFileSettings::User().password;
    switch (mode % 3) {
        case 0:
            return part;
        case 1:
            return userdata::SaveCipher::Encrypt(part, password);
        default: {
            userdata::SaveDocument document;
            document.members.push_back({"json", userdata::DocumentValue::StringEntry(part)});
            return userdata::SaveCipher::Encrypt(document.Write(), password);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char mode = static_cast<char>(data[0]);
    const auto parts = fuzz::SplitParts(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const auto& dir = fuzz::FreshScratchDir();
    const char* names[] = {"user", "user.tmp.bak", "user.tmp"};
    for (size_t i = 0; i < parts.size() && i < 3; ++i) fuzz::WriteFile(dir / names[i], FileBytes(mode, parts[i]));
    const std::string saved = fuzz::ReadFile(dir / "user");

    {
        engine::World world(engine::WorldOptions{.dataDir = dir});
        auto& manager = Boot(world);
        const auto user = manager.LoadUserData<userdata::User>();
        if (user && mode % 3 == 2 && engine::IsValidUtf8(parts[0])) {
            // The save file itself was whole: the player is the one its JSON describes.
            userdata::User expected;
            FUZZ_CHECK(expected.FromJson(parts[0]));
            FUZZ_CHECK(user->ToJson() == expected.ToJson());
        }
        if (!user && !saved.empty()) {
            // Kept where it was, or set aside; never lost.
            FUZZ_CHECK(fuzz::ReadFile(dir / "user") == saved || fuzz::ReadFile(dir / "user.unreadable") == saved);
        }
        auto next = user ? user : std::make_shared<userdata::User>();
        next->SetToken(next->Token() == 424242 ? 424243 : 424242);
        manager.RegisterTargetUserData(next);
        manager.SetActiveInitializedApp();
        manager.FlushAllBuffer();
        const int64_t token = next->Token();

        engine::World again(engine::WorldOptions{.dataDir = dir});
        const auto loaded = Boot(again).LoadUserData<userdata::User>();
        FUZZ_CHECK(loaded && loaded->Token() == token);
        FUZZ_CHECK(loaded->ToJson() == next->ToJson());
    }
    return 0;
}
