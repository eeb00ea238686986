/*
 * Plays clips on numbered voices and works out from clip length and pitch when each one ends, in
 * unscaled time, so no device has to report back. AudioSource remembers the voice numbers it was
 * given and stops them through the world's AudioOutput. The output keeps the voices still sounding
 * apart from the log of all plays, and calls the device only where one is set.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

double Duration(const AudioClip& clip, float pitch) {
    // The sign of the pitch does not matter: a 2 second clip lasts 4 seconds at 0.5 or -0.5. A
    // pitch near zero counts as 1 to avoid dividing by it.
    const double p = std::abs(pitch) > 1e-6f ? std::abs(pitch) : 1.0;
    return clip.Length() / p;
}

}  // namespace

uint64_t AudioOutput::Play(const AudioClip& clip, float pitch, float volume) {
    const uint64_t voice = _nextVoice++;
    const double now = _world.GetTime().UnscaledTime();
    // Ended voices are dropped on each play, so the list does not grow over a session.
    std::erase_if(_sounding, [now](const Sounding& s) { return s.endsAt <= now; });
    _sounding.push_back({voice, now + Duration(clip, pitch)});
    _played.push_back({clip.name, pitch, volume, _world.GetTime().FrameCount(), voice, false});
    if (_device.play) _device.play(voice, clip, pitch, volume);
    return voice;
}

void AudioOutput::Stop(uint64_t voice) {
    const double now = _world.GetTime().UnscaledTime();
    const auto it =
        std::find_if(_sounding.begin(), _sounding.end(), [voice](const Sounding& s) { return s.voice == voice; });
    if (it == _sounding.end()) return;
    // A voice past its end is just forgotten: it was not cut off, and the device is not told.
    const bool sounding = it->endsAt > now;
    _sounding.erase(it);
    if (!sounding) return;
    for (PlayedSound& p : _played)
        if (p.voice == voice) p.cutOff = true;
    if (_device.stop) _device.stop(voice);
}

bool AudioOutput::IsSounding(uint64_t voice) const {
    const double now = _world.GetTime().UnscaledTime();
    return std::any_of(_sounding.begin(), _sounding.end(),
                       [voice, now](const Sounding& s) { return s.voice == voice && s.endsAt > now; });
}

void AudioSource::Play() {
    // Without a clip, whatever is playing goes on.
    if (!clip) return;
    AudioOutput& output = GetWorld().System<AudioOutput>();
    // One clip at a time: the last one stops where it is.
    output.Stop(_voice);
    _voice = output.Play(*clip, pitch, volume);
    _endsAt = GetWorld().GetTime().UnscaledTime() + Duration(*clip, pitch);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioOutput& output = GetWorld().System<AudioOutput>();
    std::vector<uint64_t>& shots = _oneShots;
    // Finished shots are dropped first, leaving only voices that Stop still has to cut.
    std::erase_if(shots, [&output](uint64_t shot) { return !output.IsSounding(shot); });
    shots.push_back(output.Play(*oneShot, pitch, volume * volumeScale));
}

void AudioSource::Stop() {
    AudioOutput& output = GetWorld().System<AudioOutput>();
    output.Stop(_voice);
    _voice = 0;
    _endsAt = 0;
    std::vector<uint64_t>& shots = _oneShots;
    for (const uint64_t shot : shots) output.Stop(shot);
    shots.clear();
}

// One-shots do not count, and a pitch changed after Play does not move the end.
bool AudioSource::IsPlaying() const { return GetWorld().GetTime().UnscaledTime() < _endsAt; }

}  // namespace engine
