/*
 * Keeps three switches in memory and in the world's preferences, stored there as the words on and
 * off. The constructor fills the fields once and the getters answer from them, so an entry changed
 * other than through Store goes unnoticed.
 */
#include "common/PlayerSettings.h"

#include <fmt/format.h>

PlayerSettings::PlayerSettings(engine::World& world) : _world(world) {
    _sound = Read(kSoundKey, true);
    _vibration = Read(kVibrationKey, true);
    _shake = Read(kShakeKey, kShakeDefault);
}

bool PlayerSettings::Read(const char* key, bool fallback) {
    engine::Preferences& prefs = _world.GetPreferences();
    // A missing entry is normal and takes the default without a log line.
    if (!prefs.HasKey(key)) return fallback;
    const std::string value = prefs.GetString(key);
    // The match is exact: "On" or "1" ends in the logged fallback.
    if (value == "on") return true;
    if (value == "off") return false;
    // The entry stays as it is in the file until the player changes the choice.
    _world.GetLog().Info(fmt::format("[PlayerSettings] {} holds '{}', neither on nor off; it reads as {}", key, value,
                                     fallback ? "on" : "off"));
    return fallback;
}

void PlayerSettings::Store(const char* key, bool& field, bool on) {
    field = on;
    engine::Preferences& prefs = _world.GetPreferences();
    prefs.SetString(key, on ? "on" : "off");
    prefs.Save();
}
