/*
 * Collects notes and turns them into samples on demand. Add stores a note and returns the Synth
 * for chaining, Build wraps copies of the notes in a clip's make function, and Mix does the actual
 * work when that function is called.
 */
#include "content/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

Synth::Synth(int sampleRate, double seconds) : _rate(sampleRate), _length(static_cast<size_t>(seconds * sampleRate)) {}

Synth& Synth::Add(const Note& n) {
    _notes.push_back(n);
    return *this;
}

std::shared_ptr<engine::AudioClip> Synth::Build(const char* name, double peak) const {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = _rate;
    clip->sampleCount = _length;
    // Captures copies, not the Synth, which may be gone by the time the clip is mixed. Mix returns
    // exactly length samples, matching the sampleCount given above.
    clip->make = [rate = _rate, length = _length, notes = _notes, peak] { return Mix(rate, length, notes, peak); };
    return clip;
}

std::vector<float> Synth::Mix(int rate, size_t length, const std::vector<Note>& notes, double peak) {
    std::vector<double> mix(length, 0.0);
    for (const Note& n : notes) {
        const double attack = 0.004;
        const size_t first = static_cast<size_t>(n.start * rate);
        const size_t count = static_cast<size_t>(n.length * rate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double progress = t / n.length;
            // Exponential glide, so that a sweep sounds even across octaves.
            double f = n.from * std::pow(n.to / n.from, progress);
            if (n.vibrato > 0) f *= 1.0 + n.vibrato * std::sin(2 * std::numbers::pi * 5.5 * t);
            // Summing the phase step by step keeps the wave unbroken while the frequency changes.
            phase += 2 * std::numbers::pi * f / rate;
            double v = std::sin(phase);
            for (size_t h = 0; h < n.harmonics.size(); ++h)
                v += n.harmonics[h] * std::sin(phase * static_cast<double>(h + 2));
            // Three factors shape a note: a 4 ms rise, the exponential fade, and a fade to zero
            // over the last 10 ms, which avoid clicks at its ends.
            const double envelope =
                std::min(1.0, t / attack) * std::exp(-t / n.decay) * std::min(1.0, (n.length - t) / 0.01);
            mix[first + i] += n.amplitude * v * envelope;
        }
    }
    double loudest = 0;
    for (double s : mix) loudest = std::max(loudest, std::abs(s));
    // Overlapping notes may add up beyond 1, so the finished mix is scaled to the peak; a silent
    // one gets gain 0 instead of a division by zero.
    const double gain = loudest > 0 ? peak / loudest : 0;
    std::vector<float> samples;
    samples.reserve(mix.size());
    for (double s : mix) samples.push_back(static_cast<float>(s * gain));
    return samples;
}

}  // namespace content
