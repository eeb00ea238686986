#pragma once
// A tiny additive synthesizer for the game's own sounds and music (no audio files): notes that glide between two
// frequencies with a short attack and an exponential decay, coloured by harmonics, mixed and normalized to a clip.
// A clip is mixed only when a sound device first plays it: a silent run (headless) never spends the time, and
// starting the game does not wait for it.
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
    // The clip, mixed on demand with its loudest sample at `peak`.
    std::shared_ptr<engine::AudioClip> Build(const char* name, double peak) const;

private:
    static std::vector<float> Mix(int rate, size_t length, const std::vector<Note>& notes, double peak);

    int _rate;
    size_t _length;
    std::vector<Note> _notes;
};

}  // namespace content
