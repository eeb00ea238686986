#include "engine/Audio.h"

#include <cmath>

namespace engine {

void AudioOutput::Play(const AudioClip& clip, float pitch, float volume) {
    _played.push_back({clip.name, pitch, volume, _world.GetTime().FrameCount()});
    if (_player) _player(clip, pitch, volume);
}

void AudioSource::Play() {
    if (!clip) return;
    World& w = GetWorld();
    w.System<AudioOutput>().Play(*clip, pitch, volume);
    const double p = std::abs(pitch) > 1e-6f ? std::abs(pitch) : 1.0;
    _endsAt = w.GetTime().UnscaledTime() + clip->Length() / p;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    GetWorld().System<AudioOutput>().Play(*oneShot, pitch, volume * volumeScale);
}

bool AudioSource::IsPlaying() const { return GetWorld().GetTime().UnscaledTime() < _endsAt; }

}  // namespace engine
