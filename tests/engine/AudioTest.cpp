/*
 * Plays short generated clips through audio sources and compares the full list of orders the
 * output device received. The device here is a pair of callbacks that write text lines into a
 * vector, so order, voice numbers and missing or extra stops all show in one comparison. The
 * output's own record of played clips is checked beside it for what was cut off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "tests/testkit/Harness.h"

namespace {

// The length follows from the number of samples: 2 seconds at a rate of 48000 would be 96000 of
// them.
std::shared_ptr<engine::AudioClip> Clip(std::string name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0.1f);
    return clip;
}

// A world whose audio output sounds on a recording device.
struct AudioScene {
    testkit::Harness h;
    // The references below are taken from the harness, so it has to be declared before them.
    engine::World& w = h.World();
    engine::AudioOutput& output = w.System<engine::AudioOutput>();
    std::vector<std::string> device;  // what the device was told, in order

    AudioScene() {
        output.SetDevice({[this](uint64_t voice, const engine::AudioClip& clip, float, float) {
                              device.push_back("play " + clip.name + " on " + std::to_string(voice));
                          },
                          [this](uint64_t voice) { device.push_back("stop " + std::to_string(voice)); }});
        w.RegisterScene("Sound", [](engine::World&, engine::Scene&) {});
        w.LoadScene("Sound");
    }
    engine::AudioSource& Source(const char* name) {
        return w.CreateGameObject(name).AddComponent<engine::AudioSource>();
    }
};

TEST(AudioSource, StopCutsOffItsClipAndItsOneShotsOnTheDeviceAndNothingElse) {
    AudioScene s;
    engine::AudioSource& music = s.Source("Music");
    engine::AudioSource& other = s.Source("Other");
    music.clip = Clip("tune", 2.0);
    other.clip = Clip("hum", 2.0);
    music.Play();
    music.PlayOneShot(Clip("chime", 1.0));
    other.Play();
    s.h.Step(3);
    // Voices are numbered from 1 in the order of play, so the music source holds 1 and 2 and the
    // other source 3. Stop must end the first two and leave 3 sounding.
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(s.device,
              (std::vector<std::string>{"play tune on 1", "play chime on 2", "play hum on 3", "stop 1", "stop 2"}));
    const auto& played = s.output.Played();
    EXPECT_TRUE(played[0].cutOff);
    EXPECT_TRUE(played[1].cutOff);
    EXPECT_FALSE(played[2].cutOff);
    EXPECT_TRUE(s.output.IsSounding(played[2].voice));
    EXPECT_FALSE(s.output.IsSounding(played[0].voice));
}

TEST(AudioSource, PlayingAgainCutsOffTheClipBeforeButNotItsOneShots) {
    AudioScene s;
    engine::AudioSource& voice = s.Source("Voice");
    voice.clip = Clip("first", 2.0);
    voice.Play();
    voice.PlayOneShot(Clip("chime", 2.0));
    voice.clip = Clip("second", 2.0);
    // Voice 1 is stopped before the new clip starts on voice 3, and there is no "stop 2": the
    // one-shot plays on.
    voice.Play();
    EXPECT_EQ(s.device, (std::vector<std::string>{"play first on 1", "play chime on 2", "stop 1", "play second on 3"}));
    EXPECT_TRUE(voice.IsPlaying());
}

TEST(AudioSource, AClipThatHasEndedIsNotStoppedAgain) {
    AudioScene s;
    engine::AudioSource& voice = s.Source("Voice");
    voice.clip = Clip("blip", 0.1);
    voice.Play();
    voice.PlayOneShot(Clip("tick", 0.1));
    // Twice the length of the clips, so both have ended by themselves.
    s.h.StepSeconds(0.2);
    EXPECT_FALSE(voice.IsPlaying());
    voice.Stop();
    voice.Stop();
    // Neither number belongs to a voice handed out here, which were 1 and 2. Such a stop must not
    // reach the device.
    s.output.Stop(0);
    s.output.Stop(12345);
    EXPECT_EQ(s.device, (std::vector<std::string>{"play blip on 1", "play tick on 2"}));
    EXPECT_FALSE(s.output.Played()[0].cutOff);
}

TEST(AudioSource, ACopyDoesNotStopTheOriginalsClip) {
    AudioScene s;
    engine::AudioSource& voice = s.Source("Voice");
    voice.clip = Clip("tune", 2.0);
    voice.Play();
    // Copied while voice 1 sounds: if the copy took over that voice, its Stop would add "stop 1"
    // to the list.
    engine::GameObject& copy = s.w.Instantiate(voice.GetGameObject());
    copy.GetComponent<engine::AudioSource>()->Stop();
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(s.device, (std::vector<std::string>{"play tune on 1"}));
}

}  // namespace
