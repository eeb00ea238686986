/*
 * Connects the world's AudioOutput to SDL_mixer. The constructor opens the device and installs two
 * callbacks, which lead to Play and Stop in Impl. Play gets the clip from Convert, resampled to
 * the device format or reused from an earlier play, and starts it on a free channel; channelVoice
 * then lets Stop find that channel again. When opening fails, no callbacks are installed. The
 * world must outlive this object, because the destructor calls into it.
 */
#include "engine/sdl/SoundDevice.h"

#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "engine/Audio.h"
#include "engine/sdl/BackendError.h"
#include "engine/sdl/SdlHandles.h"

namespace engine::sdl {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kVoices = 16;
constexpr size_t kMaxChunks = 64;

struct Chunk {
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;
};

// Standard error sent to /dev/null while alive: the sound libraries SDL probes print complaints of their own
// when there is no device, and the one notice line should be all a player sees.
class QuietStandardError {
public:
    QuietStandardError() : _saved(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        // Flushing before the switch sends text still buffered to /dev/null instead of the
        // restored stream.
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved;
};

}  // namespace

struct SoundDevice::Impl {
    World& world;
    std::unique_ptr<SubsystemSession> audio;
    bool open = false;
    // Clips converted to the device format, per clip and pitch.
    std::map<std::tuple<std::string, size_t, int>, Chunk> chunks;
    // The voice each channel was last given; a channel that has finished may still name its last voice.
    std::array<uint64_t, kVoices> channelVoice{};

    explicit Impl(World& w) : world(w) {}
    // This body runs before the members are destroyed, so the mixer closes while SDL's audio
    // subsystem is still up and the sample buffers still exist.
    ~Impl() {
        if (!open) return;
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }

    Chunk* Convert(const AudioClip& clip, float pitch) {
        // Pitches are told apart to a thousandth: 1.0004 and 1.0 both give 1000 and share one
        // chunk.
        const int pitchKey = static_cast<int>(std::lround(pitch * 1000.0f));
        auto key = std::make_tuple(clip.name, clip.SampleCount(), pitchKey);
        if (auto it = chunks.find(key); it != chunks.end()) return &it->second;
        // A full cache is emptied as a whole, which also cuts off whatever is sounding. The
        // channels halt first because they read straight from the sample buffers that clear()
        // frees.
        if (chunks.size() >= kMaxChunks) {
            Mix_HaltChannel(-1);
            for (auto& [k, c] : chunks) Mix_FreeChunk(c.chunk);
            chunks.clear();
        }
        const std::vector<float>& samples = clip.Samples();
        // A higher pitch reads the clip faster: fewer output frames, linearly interpolated.
        const double step =
            static_cast<double>(clip.sampleRate) * std::max(0.01, static_cast<double>(std::abs(pitch))) / kRate;
        // A 22050 Hz clip at pitch 1 has a step of 0.5, so 1000 samples become 2000 frames.
        const size_t frames = static_cast<size_t>(static_cast<double>(samples.size()) / step);
        Chunk c;
        c.samples.resize(frames * kChannels);
        for (size_t i = 0; i < frames; ++i) {
            const double pos = static_cast<double>(i) * step;
            const size_t i0 = static_cast<size_t>(pos);
            // The last frames can fall past the last sample: at position 999.5 of 1000 samples, i1
            // stays at 999 instead of reading index 1000.
            const size_t i1 = std::min(i0 + 1, samples.size() - 1);
            const double t = pos - static_cast<double>(i0);
            const double v = samples[i0] * (1.0 - t) + samples[i1] * t;
            const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
            for (int ch = 0; ch < kChannels; ++ch) c.samples[i * kChannels + static_cast<size_t>(ch)] = s;
        }
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                    static_cast<Uint32>(c.samples.size() * sizeof(int16_t)));
        if (!c.chunk) return nullptr;
        // Mix_QuickLoad_RAW copies nothing, so the chunk points into c.samples. Moving the vector
        // into the map keeps its buffer, and the pointer with it.
        return &chunks.emplace(key, std::move(c)).first->second;
    }

    void Play(uint64_t voice, const AudioClip& clip, float pitch, float volume) {
        if (clip.SampleCount() == 0 || clip.sampleRate <= 0) return;
        Chunk* c = Convert(clip, pitch);
        if (!c) return;
        // Every voice busy: this play is dropped rather than cutting another off.
        const int channel = Mix_PlayChannel(-1, c->chunk, 0);
        if (channel < 0 || channel >= kVoices) return;
        channelVoice[static_cast<size_t>(channel)] = voice;
        // A channel keeps its volume from play to play, so it is set for each one; 0.5 gives 64 of
        // MIX_MAX_VOLUME's 128.
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }

    void Stop(uint64_t voice) {
        for (int channel = 0; channel < kVoices; ++channel) {
            uint64_t& given = channelVoice[static_cast<size_t>(channel)];
            if (given != voice) continue;
            given = 0;
            // A channel whose play has already ended only has its entry cleared.
            if (Mix_Playing(channel)) Mix_HaltChannel(channel);
        }
    }
};

SoundDevice::SoundDevice(World& world) : _impl(std::make_unique<Impl>(world)) {
    try {
        // Lives only inside the try block, so standard error is back before the handler logs its
        // notice.
        const QuietStandardError quiet;
        _impl->audio = std::make_unique<SubsystemSession>(SDL_INIT_AUDIO, "sound");
        // Allowing no changes (the final 0) makes SDL convert for the hardware, so the format
        // stays the one Convert writes.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0)
            throw BackendError(Mix_GetError());
    } catch (const BackendError& e) {
        _impl->audio.reset();
        world.GetLog().Info(fmt::format("[Audio] no sound device ({}); playing silently", e.what()));
        return;
    }
    _impl->open = true;
    Mix_AllocateChannels(kVoices);
    Impl* impl = _impl.get();
    world.System<AudioOutput>().SetDevice({[impl](uint64_t voice, const AudioClip& clip, float pitch, float volume) {
                                               impl->Play(voice, clip, pitch, volume);
                                           },
                                           [impl](uint64_t voice) { impl->Stop(voice); }});
}

SoundDevice::~SoundDevice() {
    // The callbacks hold a raw pointer to Impl, so they are removed before _impl is destroyed.
    if (_impl->open) _impl->world.System<AudioOutput>().SetDevice({});
}

bool SoundDevice::Available() const { return _impl->open; }

int SoundDevice::SoundingVoices() const { return _impl->open ? Mix_Playing(-1) : 0; }

}  // namespace engine::sdl
