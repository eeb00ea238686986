/*
 * Turns a tune written as two strings into one looping clip. SynthesizePlaceMusic picks the row
 * for the scene, walks the melody and then the bass, lets Frequency convert scale degrees to
 * hertz, and adds the notes to a Synth whose length is exactly that of the melody.
 */
#include "content/PlaceMusic.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "content/LevelThemes.h"
#include "content/Synth.h"

namespace content {

namespace {

// A tune: each character of a line is one eighth note, a scale degree '1' to '9' (9 and 8 an octave up from 2 and
// 1), '-' holding the note before, '.' a rest. The bass line counts in quarter notes.
struct Tune {
    const char* sceneName;
    double bpm;
    double rootHz;
    std::vector<int> scale;  // semitones of degrees 1 to 7 above the root
    std::string_view melody;
    std::string_view bass;
    std::vector<double> voice;  // the melody's harmonics
    // Seconds in which a note fades to about 37% of its level, through exp(-t / decay) in
    // Synth::Mix.
    double decay;
};

const std::vector<int> kMajor{0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor{0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian{0, 2, 3, 5, 7, 9, 10};

const std::vector<Tune>& Tunes() {
    static const std::vector<Tune> tunes{
        {kHarbourLevelSceneName,
         104,
         261.63,
         kMajor,
         "3-5-6-5-3-2-1---2-3-5-3-2-1-2---3-5-6-8-6-5-3---2-3-2-1-5---1---",
         "1514615145154515",
         {0.3, 0.1},
         0.35},
        {kFireLevelSceneName,
         128,
         293.66,
         kDorian,
         "1-3-5-3-4-3-1-..5-4-3-1-3---..1-3-5-7-8-7-5-3-4-3-2-1-----......",
         "1155441155441155",
         {0.45, 0.25, 0.1},
         0.18},
        {kDesertLevelSceneName,
         92,
         220.00,
         kMinor,
         "1---2-3---5-3-2-1---7-1-------3---5-6-5-3-2-3---2-1-7-1-----....",
         "1111666655551111",
         {0.2, 0.05, 0.12},
         0.45},
        {kPolarLevelSceneName,
         84,
         329.63,
         kMajor,
         "5---3---1---3-5-8-------7-5-6---4---2---4-6-5-------3-2-1-----..",
         "1144556611445511",
         {0.5, 0.2, 0.08},
         0.6},
        {kStormySeaLevelSceneName,
         116,
         246.94,
         kMinor,
         "1-1-3-1-5-4-3-2-1-1-3-5-7-5-3---1-1-3-1-5-4-3-2-1-7-6-7-1---....",
         "1166445511664455",
         {0.35, 0.15},
         0.25},
    };
    return tunes;
}

// Degrees run on past the seventh into the next octave: degree 8 gives index 0 and octave 1, so 12
// semitones above the root. With the harbour's root of 261.63, degree 5 shifted by -2 is 7 - 24 =
// -17 semitones, about 98 Hz. The scale needs seven entries, and degree must be at least 1.
double Frequency(const Tune& tune, int degree, int octaveShift) {
    const int index = (degree - 1) % 7;
    const int octave = (degree - 1) / 7 + octaveShift;
    return tune.rootHz * std::pow(2.0, (tune.scale[static_cast<size_t>(index)] + 12 * octave) / 12.0);
}

}  // namespace

std::shared_ptr<engine::AudioClip> SynthesizePlaceMusic(const std::string& sceneName, int sampleRate) {
    // An unknown scene keeps the first row, so the harbour's tune has to stay at the front of the
    // table.
    const Tune* tune = &Tunes().front();
    for (const Tune& t : Tunes())
        if (sceneName == t.sceneName) tune = &t;
    // A beat is a quarter note of 60 / bpm seconds, hence 30 for an eighth. At 104 bpm that is
    // about 0.288 s, and 64 characters last about 18.5 s.
    const double eighth = 30.0 / tune->bpm;
    const double length = eighth * static_cast<double>(tune->melody.size());
    Synth synth(sampleRate, length);
    const std::string_view melody = tune->melody;
    for (size_t i = 0; i < melody.size(); ++i) {
        const char c = melody[i];
        // Rests leave silence, and a '-' was already counted into the note it prolongs.
        if (c < '1' || c > '9') continue;
        size_t held = 1;
        while (i + held < melody.size() && melody[i + held] == '-') ++held;
        const double f = Frequency(*tune, c - '0', 0);
        synth.Add({eighth * static_cast<double>(i), eighth * static_cast<double>(held), f, f, 0.55, tune->decay,
                   tune->voice, 0.004});
    }
    const std::string_view bass = tune->bass;
    // Stretches the bass evenly over the melody, whatever the two lengths: 64 eighths are 32
    // quarters, which 16 bass characters share at 2 quarters each. The bass string must not be
    // empty.
    const double quarterPerBassNote = static_cast<double>(melody.size()) / 2.0 / static_cast<double>(bass.size());
    for (size_t i = 0; i < bass.size(); ++i) {
        if (bass[i] < '1' || bass[i] > '9') continue;
        const double f = Frequency(*tune, bass[i] - '0', -2);
        const double at = 2.0 * eighth * quarterPerBassNote * static_cast<double>(i);
        synth.Add({at, 2.0 * eighth * quarterPerBassNote, f, f, 0.45, 0.5, {0.2, 0.05}});
    }
    return synth.Build(("Music/" + std::string(tune->sceneName)).c_str(), 0.35);
}

}  // namespace content
