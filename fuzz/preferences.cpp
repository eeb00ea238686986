// The stored preferences: any prefs.json (and any temporary file left beside it) gives a store without
// raising; a file that is not a JSON object is set aside byte for byte; the store saves and the next run reads
// exactly what was saved, whatever bytes the keys and values hold.
#include "engine/Preferences.h"

#include <cstdint>
#include <string>

#include "engine/DataFiles.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(std::string(reinterpret_cast<const char*>(data), size));
    const auto& dir = fuzz::FreshScratchDir();
    const auto file = dir / "prefs.json";
    fuzz::WriteFile(file, parts[0]);
    if (parts.size() > 1) fuzz::WriteFile(dir / "prefs.json.tmp", parts[1]);
    bool isObject = false;
    try {
        isObject = engine::ParseJsonText(parts[0]).is_object();
    } catch (const engine::JsonTextError&) {
    }

    engine::Log log;
    const std::string key = parts.size() > 2 ? parts[2] : "key";
    const std::string value = parts.size() > 3 ? parts[3] : "value";
    {
        engine::Preferences preferences(file, log);
        preferences.GetString("AdMediationUserId");
        FUZZ_CHECK(!std::filesystem::exists(dir / "prefs.json.tmp"));
        FUZZ_CHECK(std::filesystem::exists(dir / "prefs.json.unreadable") == !isObject);
        if (!isObject) FUZZ_CHECK(fuzz::ReadFile(dir / "prefs.json.unreadable") == parts[0]);
        preferences.SetString(key, value);
        preferences.SetInt("count", 3);
        preferences.Save();
    }
    engine::Preferences again(file, log);
    FUZZ_CHECK(!std::filesystem::exists(dir / "prefs.json.unreadable.2"));
    FUZZ_CHECK(again.GetInt("count") == 3 || key == "count");
    if (key != "count" && engine::IsValidUtf8(key) && engine::IsValidUtf8(value))
        FUZZ_CHECK(again.GetString(key) == value);
    FUZZ_CHECK(again.HasKey(engine::IsValidUtf8(key) ? key : "count"));
    return 0;
}
