/*
 * Writes nine short effects as lists of decaying notes and returns their clips in a fixed order.
 * Each chain starts from a temporary Synth, adds notes to it and ends in Build, which copies the
 * notes into the clip, so the clip outlives the Synth. Build's last number sets the loudest
 * sample, which leaves the notes' amplitudes to weigh them against one another within a clip.
 */
#include "content/SoundClips.h"

#include "content/Synth.h"

namespace content {

std::vector<std::shared_ptr<engine::AudioClip>> SynthesizeSoundClips(int rate) {
    // A voice lists the strengths of the overtones from the second harmonic up, beside a
    // fundamental of 1. Here the second sounds at 0.5, the third at 0.2 and the fourth at 0.08.
    const std::vector<double> bell{0.5, 0.2, 0.08};
    const std::vector<double> soft{0.25, 0.05};
    const std::vector<double> brass{0.45, 0.3, 0.15, 0.08};
    // The zeros silence the second and fourth harmonics, leaving the third and fifth above the
    // fundamental.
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
    // Notes begin 0.11 s apart but last 0.14 s, so they overlap slightly instead of leaving gaps.
    // The last one ends at 0.33 + 0.62 = 0.95 s, the clip's full length; anything longer would be
    // cut off.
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
    clips.push_back(Synth(rate, 0.05).Add({0.0, 0.05, 1800, 1200, 1.0, 0.012, soft}).Build("ButtonClick", 0.35));
    clips.push_back(Synth(rate, 0.22)
                        .Add({0.00, 0.10, 1975.5, 1975.5, 0.8, 0.05, bell})
                        .Add({0.06, 0.16, 2637.0, 2637.0, 1.0, 0.07, bell})
                        .Build("CoinCount", 0.4));
    // The last two notes start together, so the call ends on a brass note with a quieter bell
    // above it.
    clips.push_back(Synth(rate, 1.1)
                        .Add({0.00, 0.18, 392.0, 392.0, 0.8, 0.12, brass})
                        .Add({0.14, 0.18, 523.3, 523.3, 0.8, 0.12, brass})
                        .Add({0.28, 0.18, 659.3, 659.3, 0.8, 0.12, brass})
                        .Add({0.42, 0.68, 784.0, 784.0, 1.0, 0.40, brass, 0.008})
                        .Add({0.42, 0.68, 1046.5, 1046.5, 0.6, 0.40, bell})
                        .Build("RankUp", 0.6));
    return clips;
}

}  // namespace content
