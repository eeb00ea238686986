/*
 * Plays one-shot effects on one source and keeps a single music clip looping on another.
 * PlayMusic, StopMusic and PauseMusic change the wanted clip and the hold bits; Update then brings
 * the music source in line with them, and IdleFor tells how long until the loop must be started
 * again.
 */
#include "ui/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/PlayerSettings.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace ui {

std::string_view SoundManager::SeTypeName(eSeType seType) {
    switch (seType) {
        case eSeType::Merged:
            return "Merged";
        case eSeType::Rescued:
            return "Rescued";
        case eSeType::ThrowDontNeedItem:
            return "ThrowDontNeedItem";
        case eSeType::ClearAllSmallLv:
            return "ClearAllSmallLv";
        case eSeType::FailedSmallLv:
            return "FailedSmallLv";
        case eSeType::ClearResultOpen:
            return "ClearResultOpen";
        case eSeType::ButtonClick:
            return "ButtonClick";
        case eSeType::CoinCount:
            return "CoinCount";
        case eSeType::RankUp:
            return "RankUp";
    }
    return "Unknown";
}

void SoundManager::PlaySe(eSeType seType, float pitch) {
    // Silenced at the source: with sound off nothing reaches the audio output.
    if (!seSource || !PlayerSettings::Of(GetWorld()).Sound()) return;
    // A negative value turns into a huge index here, so the one upper bound check below catches it
    // too.
    const auto index = static_cast<size_t>(seType);
    // A scene that lacks a clip is a content fault: say which one instead of reading past the array.
    if (index >= seClips.size() || !seClips[index]) {
        GetWorld().GetLog().Error(fmt::format("[SoundManager] no clip for {}", SeTypeName(seType)));
        return;
    }
    seSource->pitch = pitch;
    seSource->PlayOneShot(seClips[index]);
}

void SoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip == _music) return;
    // The old clip has to stop first, because Update leaves a source that is still playing alone.
    // With a null clip the music simply ends here.
    StopMusic();
    _music = clip;
    Update();
}

void SoundManager::StopMusic() {
    _music.reset();
    if (musicSource) musicSource->Stop();
}

void SoundManager::PauseMusic(ePauseReason reason, bool paused) {
    const uint32_t before = _musicHolds;
    const auto bit = static_cast<uint32_t>(reason);
    // Each reason owns one bit: Menu and Application together give 3, and releasing Menu leaves 2,
    // so the music stays held until Application goes as well.
    _musicHolds = paused ? _musicHolds | bit : _musicHolds & ~bit;
    // Repeating a pause or a release changes no bit and must not cut or restart the loop.
    if (_musicHolds == before) return;
    if (_musicHolds != 0 && musicSource) musicSource->Stop();
    Update();
}

bool SoundManager::MusicAudible() const {
    return _music && musicSource && _musicHolds == 0 && PlayerSettings::Of(GetWorld()).Sound();
}

// MusicAudible has already checked musicSource, so it can be used here.
bool SoundManager::MusicPlaying() const { return MusicAudible() && musicSource->IsPlaying(); }

void SoundManager::Update() {
    if (!musicSource) return;
    if (!MusicAudible()) {
        // Sound switched off in the settings silences the loop too.
        if (musicSource->IsPlaying()) musicSource->Stop();
        return;
    }
    if (musicSource->IsPlaying()) return;
    musicSource->clip = _music;
    musicSource->Play();
    // Pitch shortens the loop: a 60 second clip at pitch 2 ends after 30. The floor of 0.01 keeps
    // a zero or negative pitch out of the division.
    _musicEndsAt = GetWorld().GetTime().UnscaledTime() + _music->Length() / std::max(0.01f, musicSource->pitch);
}

double SoundManager::IdleFor() const {
    if (!MusicAudible()) return engine::Time::kForever;
    // An end time already past gives 0 rather than a negative wait.
    return std::max(0.0, _musicEndsAt - GetWorld().GetTime().UnscaledTime());
}

void SoundManager::Describe(nlohmann::json& fields) const {
    fields["music"] = _music ? nlohmann::json(_music->name) : nlohmann::json(nullptr);
    fields["musicPlaying"] = MusicPlaying();
    fields["musicHeld"] = _musicHolds != 0;
}

}  // namespace ui
