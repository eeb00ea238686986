#pragma once
// Audio: clips (mono float samples), audio sources that play them with pitch and volume, and the world's audio
// output. Without a sound device the output stays silent and records what was played, so tests can read it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/World.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // The samples of a clip given whole.
    std::vector<float> samples;
    // A clip made on demand instead (a synthesized sound): `sampleCount` samples long, made by `make` the first
    // time Samples() is asked for them, which only a sound device does: a silent run never makes them.
    size_t sampleCount = 0;
    std::function<std::vector<float>()> make;

    size_t SampleCount() const { return make ? sampleCount : samples.size(); }
    double Length() const { return sampleRate > 0 ? static_cast<double>(SampleCount()) / sampleRate : 0.0; }
    // The samples, made now when the clip is made on demand and they have not been yet.
    const std::vector<float>& Samples() const {
        if (!make) return samples;
        if (!_made) {
            _made = true;
            _madeSamples = make();
            _madeSamples.resize(sampleCount);
        }
        return _madeSamples;
    }
    bool Made() const { return _made; }

    mutable bool _made = false;
    mutable std::vector<float> _madeSamples;
};

struct PlayedSound {
    std::string clip;
    float pitch = 1;
    float volume = 1;
    int64_t frame = 0;
    // The voice this play sounds on, for AudioOutput::Stop.
    uint64_t voice = 0;
    // Stopped before its end.
    bool cutOff = false;
};

// The world's audio output. Every play is a voice of its own that Stop can cut off. A device backend attaches
// itself to sound the voices; every play and cut is recorded either way.
class AudioOutput : public WorldSystem {
public:
    struct Device {
        std::function<void(uint64_t voice, const AudioClip& clip, float pitch, float volume)> play;
        std::function<void(uint64_t voice)> stop;
    };

    explicit AudioOutput(World& world) : _world(world) {}
    // An empty device (the default) keeps the output silent.
    void SetDevice(Device device) { _device = std::move(device); }
    // Starts the clip on a new voice and returns the voice (never 0).
    uint64_t Play(const AudioClip& clip, float pitch, float volume);
    // Cuts a voice off; a voice that has ended, or 0, is left alone.
    void Stop(uint64_t voice);
    // True while a voice plays on: started, not stopped, its clip not over.
    bool IsSounding(uint64_t voice) const;
    const std::vector<PlayedSound>& Played() const { return _played; }
    void ClearPlayed() { _played.clear(); }

private:
    struct Sounding {
        uint64_t voice;
        double endsAt;
    };

    World& _world;
    Device _device;
    uint64_t _nextVoice = 1;
    std::vector<Sounding> _sounding;
    std::vector<PlayedSound> _played;
};

// Plays one clip at a time with Play (a new Play or Stop cuts the last one off) and any number of one-shots
// over it (Stop cuts those off too).
class AudioSource : public ComponentT<AudioSource> {
public:
    std::shared_ptr<AudioClip> clip;
    float pitch = 1.0f;
    float volume = 1.0f;

    void Play();
    // Plays a clip over whatever this source is already playing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop();
    // True while the clip started by Play() has not ended (its length divided by the pitch, in unscaled time).
    bool IsPlaying() const;
    void Describe(nlohmann::json& fields) const override;

private:
    Runtime<double> _endsAt;
    Runtime<uint64_t> _voice;
    Runtime<std::vector<uint64_t>> _oneShots;
};

}  // namespace engine
