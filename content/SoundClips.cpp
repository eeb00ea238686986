#include "content/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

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

// The notes of a clip, synthesized only when a sound device first plays it: a silent run (headless) never spends
// the time, and starting the game does not wait for it.
class Synth {
public:
    Synth(int sampleRate, double seconds) : _rate(sampleRate), _length(static_cast<size_t>(seconds * sampleRate)) {}

    Synth& Add(const Note& n) {
        _notes.push_back(n);
        return *this;
    }

    // The clip, its loudest sample at `peak`.
    std::shared_ptr<engine::AudioClip> Build(const char* name, double peak) const {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->sampleRate = _rate;
        clip->sampleCount = _length;
        clip->make = [rate = _rate, length = _length, notes = _notes, peak] { return Mix(rate, length, notes, peak); };
        return clip;
    }

private:
    static std::vector<float> Mix(int rate, size_t length, const std::vector<Note>& notes, double peak) {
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
                phase += 2 * std::numbers::pi * f / rate;
                double v = std::sin(phase);
                for (size_t h = 0; h < n.harmonics.size(); ++h)
                    v += n.harmonics[h] * std::sin(phase * static_cast<double>(h + 2));
                const double envelope =
                    std::min(1.0, t / attack) * std::exp(-t / n.decay) * std::min(1.0, (n.length - t) / 0.01);
                mix[first + i] += n.amplitude * v * envelope;
            }
        }
        double loudest = 0;
        for (double s : mix) loudest = std::max(loudest, std::abs(s));
        const double gain = loudest > 0 ? peak / loudest : 0;
        std::vector<float> samples;
        samples.reserve(mix.size());
        for (double s : mix) samples.push_back(static_cast<float>(s * gain));
        return samples;
    }

    int _rate;
    size_t _length;
    std::vector<Note> _notes;
};

}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> SynthesizeSoundClips(int rate) {
    const std::vector<double> bell{0.5, 0.2, 0.08};
    const std::vector<double> soft{0.25, 0.05};
    const std::vector<double> brass{0.45, 0.3, 0.15, 0.08};
    const std::vector<double> hollow{0.0, 0.11, 0.0, 0.04};
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    clips.push_back(Synth(rate, 0.18).Add({0.0, 0.18, 520, 1040, 1.0, 0.05, soft}).Build("Merged", 0.6));
    // Voiced around G3-E4: played at 2.125 times the pitch it lands on a bright but gentle chime.
    clips.push_back(Synth(rate, 0.6)
                        .Add({0.00, 0.30, 196.0, 196.0, 0.8, 0.12, bell})
                        .Add({0.08, 0.30, 261.6, 261.6, 0.8, 0.12, bell})
                        .Add({0.16, 0.44, 329.6, 329.6, 1.0, 0.18, bell})
                        .Build("Rescued", 0.55));
    clips.push_back(Synth(rate, 0.24).Add({0.0, 0.24, 330, 165, 1.0, 0.09, hollow}).Build("ThrowDontNeedItem", 0.5));
    clips.push_back(Synth(rate, 0.95)
                        .Add({0.00, 0.14, 523.3, 523.3, 0.8, 0.10, brass})
                        .Add({0.11, 0.14, 659.3, 659.3, 0.8, 0.10, brass})
                        .Add({0.22, 0.14, 784.0, 784.0, 0.8, 0.10, brass})
                        .Add({0.33, 0.62, 1046.5, 1046.5, 1.0, 0.30, brass, 0.006})
                        .Build("ClearAllSmallLv", 0.6));
    clips.push_back(Synth(rate, 1.1)
                        .Add({0.00, 0.22, 392.0, 392.0, 0.9, 0.20, hollow})
                        .Add({0.20, 0.22, 370.0, 370.0, 0.9, 0.20, hollow})
                        .Add({0.40, 0.22, 349.2, 349.2, 0.9, 0.20, hollow})
                        .Add({0.60, 0.50, 329.6, 293.7, 1.0, 0.35, hollow, 0.01})
                        .Build("FailedSmallLv", 0.55));
    clips.push_back(Synth(rate, 0.36)
                        .Add({0.00, 0.16, 1318.5, 1318.5, 0.7, 0.05, bell})
                        .Add({0.05, 0.16, 1568.0, 1568.0, 0.7, 0.05, bell})
                        .Add({0.10, 0.26, 1975.5, 1975.5, 0.9, 0.08, bell})
                        .Build("ClearResultOpen", 0.45));
    return clips;
}

}  // namespace content
