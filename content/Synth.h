#pragma once
// A tiny additive synthesizer for the game's own sounds and music (no audio files): notes that glide between two
// frequencies with a short attack and an exponential decay, coloured by harmonics, mixed and normalized to a clip.
#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace content {

// A note: a frequency gliding from `from` to `to` (Hz), starting at `start` seconds, with a short attack and
// an exponential decay, coloured by `harmonics` (relative amplitudes of partials 2, 3, ...).
struct Note {
    double start;
    double length;
    double from;
    double to;
    double amplitude;
    double decay;
    std::vector<double> harmonics;
    double vibrato = 0;
};

class Synth {
public:
    Synth(int sampleRate, double seconds);
    Synth& Add(const Note& n);
    // The mix scaled so that its loudest sample is `peak`.
    std::shared_ptr<engine::AudioClip> Build(const char* name, double peak) const;

private:
    int _rate;
    std::vector<double> _samples;
};

}  // namespace content
