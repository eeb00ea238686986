#pragma once
// The player's own choices, kept in the stored preferences: sound, vibration and screen shake. They are read once
// per world, on first use (the game reads them before its first sound); a missing entry reads as its default and a
// damaged one as its default with one log line. A change is stored at once.
#include <string>

#include "engine/World.h"

class PlayerSettings : public engine::WorldSystem {
public:
    static constexpr const char* kSoundKey = "settings.sound";
    static constexpr const char* kVibrationKey = "settings.vibration";
    static constexpr const char* kShakeKey = "settings.shake";
    // A phone build shakes the screen with every vibration; a desktop window and a headless run do not.
#if defined(__ANDROID__) || defined(BRINVALE_PHONE_BUILD)
    static constexpr bool kShakeDefault = true;
#else
    static constexpr bool kShakeDefault = false;
#endif

    explicit PlayerSettings(engine::World& world);
    static PlayerSettings& Of(engine::World& world) { return world.System<PlayerSettings>(); }

    bool Sound() const { return _sound; }
    bool Vibration() const { return _vibration; }
    bool Shake() const { return _shake; }
    void SetSound(bool on) { Store(kSoundKey, _sound, on); }
    void SetVibration(bool on) { Store(kVibrationKey, _vibration, on); }
    void SetShake(bool on) { Store(kShakeKey, _shake, on); }

private:
    bool Read(const char* key, bool fallback);
    void Store(const char* key, bool& field, bool on);

    engine::World& _world;
    bool _sound = true;
    bool _vibration = true;
    bool _shake = kShakeDefault;
};
