// The synthesized sound effects and the sound device that plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bot/PlayerBot.h"
#include "content/GameContent.h"
#include "content/SoundClips.h"
#include "engine/Audio.h"
#include "engine/sdl/SoundDevice.h"
#include "tests/testkit/Harness.h"
#include "ui/SoundManager.h"

namespace {

using namespace engine;

// Sign changes a second: a rough measure of the pitch a clip is heard at.
double CrossingsPerSecond(const AudioClip& clip) {
    // A steady tone crosses zero twice a cycle, so 440 Hz gives about 880 a second. Zero counts as
    // positive, so silence adds no crossings. The clip must not be empty, as the count is divided
    // by its length.
    int crossings = 0;
    const std::vector<float>& samples = clip.Samples();
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings / clip.Length();
}

TEST(SoundClips, OneShortCleanClipPerKindInTheKindsOrder) {
    const auto clips = content::SynthesizeSoundClips();
    const std::vector<std::string> names{"Merged",          "Rescued",       "ThrowDontNeedItem",
                                         "ClearAllSmallLv", "FailedSmallLv", "ClearResultOpen",
                                         "ButtonClick",     "CoinCount",     "RankUp"};
    // Stops the test on a mismatch, since the loop indexes `names` by the clip's position.
    ASSERT_EQ(clips.size(), names.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& c = *clips[i];
        EXPECT_EQ(c.name, names[i]);
        EXPECT_EQ(c.sampleRate, 44100);
        // A click is the one sound shorter than a tenth of a second.
        EXPECT_GT(c.Length(), c.name == "ButtonClick" ? 0.03 : 0.1) << c.name;
        EXPECT_LT(c.Length(), 1.2) << c.name;
        // This has to stand before Samples(), which makes the samples. It also shows that the
        // name, rate and length above are known without making them.
        EXPECT_FALSE(c.Made()) << c.name << " was made before anything asked for its samples";
        const std::vector<float>& samples = c.Samples();
        // The count a clip tells must match what is really made.
        EXPECT_EQ(samples.size(), c.SampleCount()) << c.name;
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        // Audible, with headroom for overlapping plays.
        EXPECT_GT(peak, 0.3f) << c.name;
        EXPECT_LE(peak, 0.65f) << c.name;
        // Starts and ends in silence, so that no play clicks.
        EXPECT_LT(std::abs(samples.front()), 0.01f) << c.name;
        EXPECT_LT(std::abs(samples.back()), 0.01f) << c.name;
    }
}

TEST(SoundClips, EveryTwoClipsDifferInLengthOrPitch) {
    const auto clips = content::SynthesizeSoundClips();
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b) {
            const double lengthGap = std::abs(clips[a]->Length() - clips[b]->Length());
            const double pa = CrossingsPerSecond(*clips[a]);
            const double pb = CrossingsPerSecond(*clips[b]);
            // Larger over smaller, so the order of the pair does not matter. 900 against 700
            // crossings gives 1.29 and is enough alone; 800 against 700 gives 1.14, and then the
            // lengths must differ by more than 0.08 seconds.
            const double pitchRatio = std::max(pa, pb) / std::min(pa, pb);
            EXPECT_TRUE(lengthGap > 0.08 || pitchRatio > 1.25)
                << clips[a]->name << " and " << clips[b]->name << " sound alike";
        }
}

// The parameter is the name of an SDL audio driver; the test expects a device only for "dummy".
class SoundDeviceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundDeviceTest, PlaysAreRecordedWhetherOrNotADeviceOpens) {
    const bool device = std::string(GetParam()) == "dummy";
    // Set before the SoundDevice is built, because SDL picks its driver when audio starts. The
    // setting lasts for the whole process, so each test that opens a device sets its own.
    setenv("SDL_AUDIODRIVER", GetParam(), 1);
    testkit::Harness harness;
    World& world = harness.World();
    world.RegisterScene("Sound", [](World&, Scene&) {});
    world.LoadScene("Sound");
    const auto clips = content::SynthesizeSoundClips();
    {
        // The inner block ends the device's life before the records are read, while the world
        // lives on.
        sdl::SoundDevice sound(world);
        EXPECT_EQ(sound.Available(), device);
        // The log line appears exactly when no device opened.
        EXPECT_EQ(harness.Log().Contains("[Audio] no sound device"), !device);
        // Overlapping plays at two pitches.
        world.System<AudioOutput>().Play(*clips[1], 2.125f, 1.0f);
        world.System<AudioOutput>().Play(*clips[0], 1.0f, 0.5f);
    }
    const auto& played = world.System<AudioOutput>().Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "Rescued");
    EXPECT_FLOAT_EQ(played[0].pitch, 2.125f);
    // The device is gone; plays still record.
    world.System<AudioOutput>().Play(*clips[2], 1.0f, 1.0f);
    EXPECT_EQ(world.System<AudioOutput>().Played().size(), 3u);
    // Only a device that sounds a clip makes its samples.
    EXPECT_EQ(clips[1]->Made(), device);
    EXPECT_FALSE(clips[2]->Made());
}

// A headless game is silent: its sounds are recorded as they play, and none of them is ever synthesized.
TEST(SoundClips, AHeadlessGameThatPlaysSoundsNeverMakesThem) {
    testkit::TempDir data;
    testkit::Harness h(engine::WorldOptions{.dataDir = data.Path(),
                                            .assetRoot = content::DefaultAssetRoot(),
                                            .fallbackAssetRoot = content::ShippedAssetRoot()});
    content::RegisterContent(h.World());
    content::StartGame(h.World());
    bot::PlayerBot& player = h.World().System<bot::PlayerBot>();
    player.Start({.levels = 1});
    // A level that never ends stops at 3600 frames, and the assertion below then reports the bot's
    // failure.
    for (int frame = 0; frame < 3600 && !player.Finished(); ++frame) h.Step();
    ASSERT_EQ(player.LevelsWon(), 1) << player.Failure();
    // Without a recorded play, the unmade clips below would prove nothing.
    EXPECT_FALSE(h.World().System<AudioOutput>().Played().empty());
    const auto* sound = h.World().FindObjectOfType<ui::SoundManager>();
    ASSERT_NE(sound, nullptr);
    // The manager must hold the full set, so that the loop cannot pass on an empty or shortened
    // list.
    ASSERT_EQ(sound->seClips.size(), content::SynthesizeSoundClips(44100).size());
    for (const auto& clip : sound->seClips) EXPECT_FALSE(clip->Made()) << clip->name;
}

// SDL's dummy driver opens without hardware, while the second name matches no driver, so both
// outcomes run on any machine.
INSTANTIATE_TEST_SUITE_P(Drivers, SoundDeviceTest, ::testing::Values("dummy", "no-such-driver"));

TEST(SoundDevice, AStoppedSourceFallsSilentOnTheDeviceWhileOthersPlayOn) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testkit::Harness harness;
    World& world = harness.World();
    world.RegisterScene("Sound", [](World&, Scene&) {});
    world.LoadScene("Sound");
    // Declared after the harness and so destroyed before it, while the world it was given still
    // exists.
    sdl::SoundDevice sound(world);
    ASSERT_TRUE(sound.Available());
    auto tune = std::make_shared<AudioClip>();
    tune->name = "Tune";
    // 220,500 samples, five seconds at 44100 a second, so that no voice runs out by itself between
    // the checks.
    tune->samples.assign(size_t{44100} * 5, 0.1f);
    AudioSource& first = world.CreateGameObject("First").AddComponent<AudioSource>();
    AudioSource& second = world.CreateGameObject("Second").AddComponent<AudioSource>();
    // Both sources share one clip, so the count falling from 2 to 1 shows that stopping works by
    // source and not by clip.
    first.clip = second.clip = tune;
    first.Play();
    second.Play();
    EXPECT_EQ(sound.SoundingVoices(), 2);
    first.Stop();
    EXPECT_EQ(sound.SoundingVoices(), 1);
    // `second` is still sounding here. Its new play replaces the old voice, so the count stays 1
    // and does not become 2.
    second.Play();
    EXPECT_EQ(sound.SoundingVoices(), 1) << "playing again cuts the last clip off";
    second.Stop();
    EXPECT_EQ(sound.SoundingVoices(), 0);
}

}  // namespace
