#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace ui {

// Plays the game's sound effects on one shared audio source, and the background music on a source of its own: one
// loop at a time, started again each time it ends, held while anything pauses it.
class SoundManager : public engine::ComponentT<SoundManager> {
public:
    enum class eSeType : int32_t {
        Merged = 0,
        Rescued = 1,
        ThrowDontNeedItem = 2,
        ClearAllSmallLv = 3,
        FailedSmallLv = 4,
        ClearResultOpen = 5,
        ButtonClick = 6,
        CoinCount = 7,
        RankUp = 8,
    };
    static constexpr int kSeTypeCount = 9;
    static std::string_view SeTypeName(eSeType seType);

    // What holds the music; it plays on only while none does.
    enum class ePauseReason : uint32_t {
        Menu = 1,
        Application = 2,
    };

    engine::Ref<engine::AudioSource> seSource;
    engine::Ref<engine::AudioSource> musicSource;
    // One clip per eSeType, in enumeration order.
    std::vector<std::shared_ptr<engine::AudioClip>> seClips;

    // The pitch stays on the shared source, so every call sets it again.
    void PlaySe(eSeType seType, float pitch = 1.0f);
    void PlayRescuedSe() { PlaySe(eSeType::Rescued, 2.125f); }

    // Loops `clip` from its start (the same clip already looping plays on); a held loop starts when released.
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip);
    void StopMusic();
    // A held loop falls silent at once and starts again from its beginning when the last hold goes.
    void PauseMusic(ePauseReason reason, bool paused);
    bool MusicPlaying() const;
    void Describe(nlohmann::json& fields) const override;

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override { PauseMusic(ePauseReason::Application, paused); }
    // Wakes for the loop's next start.
    double IdleFor() const override;

private:
    bool MusicAudible() const;

    std::shared_ptr<engine::AudioClip> _music;
    uint32_t _musicHolds = 0;
    double _musicEndsAt = 0;
};

}  // namespace ui
