#include "content/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

Synth::Synth(int sampleRate, double seconds)
    : _rate(sampleRate), _samples(static_cast<size_t>(seconds * sampleRate), 0.0) {}

Synth& Synth::Add(const Note& n) {
    const double attack = 0.004;
    const size_t first = static_cast<size_t>(n.start * _rate);
    const size_t count = static_cast<size_t>(n.length * _rate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        const double t = static_cast<double>(i) / _rate;
        const double progress = t / n.length;
        // Exponential glide, so that a sweep sounds even across octaves.
        double f = n.from * std::pow(n.to / n.from, progress);
        if (n.vibrato > 0) f *= 1.0 + n.vibrato * std::sin(2 * std::numbers::pi * 5.5 * t);
        phase += 2 * std::numbers::pi * f / _rate;
        double v = std::sin(phase);
        for (size_t h = 0; h < n.harmonics.size(); ++h)
            v += n.harmonics[h] * std::sin(phase * static_cast<double>(h + 2));
        const double envelope =
            std::min(1.0, t / attack) * std::exp(-t / n.decay) * std::min(1.0, (n.length - t) / 0.01);
        _samples[first + i] += n.amplitude * v * envelope;
    }
    return *this;
}

std::shared_ptr<engine::AudioClip> Synth::Build(const char* name, double peak) const {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = _rate;
    double loudest = 0;
    for (double s : _samples) loudest = std::max(loudest, std::abs(s));
    const double gain = loudest > 0 ? peak / loudest : 0;
    clip->samples.reserve(_samples.size());
    for (double s : _samples) clip->samples.push_back(static_cast<float>(s * gain));
    return clip;
}

}  // namespace content
