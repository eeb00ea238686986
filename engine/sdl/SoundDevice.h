#pragma once
// Sound through SDL_mixer: while alive, the world's audio output plays on the sound device as well as
// recording. Pitch is honoured by resampling; plays overlap on a pool of channels and a stopped play is cut
// off on its channel. Without a device the output stays silent and one notice line says so; that is never a
// failure.
#include <memory>

#include "engine/World.h"

namespace engine::sdl {

class SoundDevice {
public:
    explicit SoundDevice(World& world);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool Available() const;
    // How many plays the device is sounding now.
    int SoundingVoices() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
