#pragma once
// Audio: clips (mono float samples), audio sources that play them with pitch and volume, and the world's audio
// output. Without a sound device the output stays silent and records what was played, so tests can read it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    double Length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

struct PlayedSound {
    std::string clip;
    float pitch = 1;
    float volume = 1;
    int64_t frame = 0;
};

// The world's audio output. A device backend attaches a player; every play is recorded either way.
class AudioOutput : public WorldSystem {
public:
    using Player = std::function<void(const AudioClip& clip, float pitch, float volume)>;

    explicit AudioOutput(World& world) : _world(world) {}
    void SetPlayer(Player player) { _player = std::move(player); }
    void Play(const AudioClip& clip, float pitch, float volume);
    const std::vector<PlayedSound>& Played() const { return _played; }
    void ClearPlayed() { _played.clear(); }

private:
    World& _world;
    Player _player;
    std::vector<PlayedSound> _played;
};

class AudioSource : public ComponentT<AudioSource> {
public:
    std::shared_ptr<AudioClip> clip;
    float pitch = 1.0f;
    float volume = 1.0f;

    void Play();
    // Plays a clip over whatever this source is already playing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop() { _endsAt = 0; }
    // True while the clip started by Play() has not ended (its length divided by the pitch, in unscaled time).
    bool IsPlaying() const;
    void Describe(nlohmann::json& fields) const override;

private:
    double _endsAt = 0;
};

}  // namespace engine
