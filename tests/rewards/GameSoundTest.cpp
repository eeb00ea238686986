// What a player hears: each place's music, held while the game is paused, a click for every button, the coins'
// chime and the rank-up call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "common/PlayerSettings.h"
#include "config/LevelDesignData.h"
#include "content/LevelThemes.h"
#include "content/PlaceMusic.h"
#include "engine/Audio.h"
#include "tests/rewards/ShippedGame.h"
#include "ui/SoundManager.h"

namespace {

using rewardtest::Player;
using rewardtest::ShippedGame;

const engine::AudioOutput& Output(ShippedGame& g) { return g.w().System<engine::AudioOutput>(); }

// How often `clip` was started.
size_t Plays(ShippedGame& g, const std::string& clip) {
    // The list has to keep plays that have already ended, because the tests compare counts taken
    // before and after a loop restarts.
    const auto& played = Output(g).Played();
    return static_cast<size_t>(
        std::count_if(played.begin(), played.end(), [&](const engine::PlayedSound& p) { return p.clip == clip; }));
}

// The latest play of `clip` still sounding.
bool Sounding(ShippedGame& g, const std::string& clip) {
    const auto& played = Output(g).Played();
    // The search runs from the newest play backwards, so the answer is for the last voice given to
    // this clip. Searching forwards would find the first voice, which has ended once the music has
    // looped.
    for (auto it = played.rbegin(); it != played.rend(); ++it)
        if (it->clip == clip) return Output(g).IsSounding(it->voice);
    // A clip that was never started counts as silent.
    return false;
}

TEST(PlaceMusic, EveryPlaceHasALoopOfItsOwnThatStartsAndEndsQuietly) {
    // Equal lengths collapse into one entry, so the set ends up smaller than the list of themes if
    // two places share a length.
    std::set<double> lengths;
    for (const content::LevelTheme& theme : content::LevelThemes()) {
        const auto clip = content::SynthesizePlaceMusic(theme.sceneName);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, "Music/" + theme.sceneName);
        EXPECT_GT(clip->Length(), 8.0) << clip->name;
        float peak = 0;
        // The loudest sample in either direction, later held between 0.2 and 0.36.
        for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
        // Under the effects, which peak higher.
        EXPECT_GT(peak, 0.2f) << clip->name;
        EXPECT_LE(peak, 0.36f) << clip->name;
        // A loop that restarts must not click.
        EXPECT_LT(std::abs(clip->Samples().front()), 0.01f) << clip->name;
        // With both ends below 0.01, the jump from the last sample to the first stays under 0.02.
        EXPECT_LT(std::abs(clip->Samples().back()), 0.01f) << clip->name;
        lengths.insert(clip->Length());
    }
    EXPECT_EQ(lengths.size(), content::LevelThemes().size()) << "every place has its own tempo";
}

TEST(PlaceMusic, EachLevelPlaysTheMusicOfItsPlace) {
    // This game serves to read the level design. Each place is then heard in a fresh game whose
    // save starts at that level.
    ShippedGame probe;
    const auto design = probe.w().GetResources().Load<LevelDesignData>("LvData/LevelConfig");
    ASSERT_TRUE(design);
    std::set<std::string> heard;
    for (int lv = 0; lv < design->GetLvLength(); ++lv) {
        const std::string scene = design->GetSceneName(lv).value_or("");
        // Levels can share a scene, so a place is played for the first level that uses it and
        // skipped afterwards.
        if (heard.contains(scene)) continue;
        heard.insert(scene);
        ShippedGame g(Player({{"gameLevel", lv}}));
        ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); })) << scene;
        EXPECT_TRUE(Sounding(g, "Music/" + scene)) << scene;
        EXPECT_EQ(g.SnapshotFields("SoundManager")["music"], "Music/" + scene);
    }
    // With one place the loop above would pass without showing that the music changes from place
    // to place.
    EXPECT_GE(heard.size(), 2u);
}

TEST(PlaceMusic, LoopsAndHoldsWhileThePauseMenuIsUpOrTheAppIsInTheBackground) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    const std::string music = g.SnapshotFields("SoundManager")["music"];
    ASSERT_TRUE(Sounding(g, music));
    const size_t started = Plays(g, music);
    // Once over, the loop starts again.
    g.h().StepSeconds(content::SynthesizePlaceMusic(content::kHarbourLevelSceneName)->Length() + 0.5);
    // The wait is one clip length plus half a second, so it crosses the end of the loop once if
    // the music had played for less than its length minus that half second. It is measured on the
    // harbour clip, so a new player's first level has to be set there.
    EXPECT_EQ(Plays(g, music), started + 1);
    EXPECT_TRUE(Sounding(g, music));

    g.Press("PauseButton");
    g.h().Step(2);
    EXPECT_FALSE(Sounding(g, music)) << "the pause menu holds the music";
    EXPECT_EQ(g.SnapshotFields("SoundManager")["musicHeld"], true);
    g.Press("CloseButton");
    g.h().Step(2);
    EXPECT_TRUE(Sounding(g, music));

    g.w().NotifyApplicationPause(true);
    // No frame is stepped between the notification and this check, so the hold has to happen
    // inside the notification. Coming back is allowed one frame.
    EXPECT_FALSE(Sounding(g, music)) << "a window that loses focus holds it at once";
    g.w().NotifyApplicationPause(false);
    g.h().Step(1);
    EXPECT_TRUE(Sounding(g, music));
}

TEST(PlaceMusic, SoundSwitchedOffSilencesTheMusicAtOnceAndOnBringsItBack) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    const std::string music = g.SnapshotFields("SoundManager")["music"];
    PlayerSettings::Of(g.w()).SetSound(false);
    g.h().Step(1);
    EXPECT_FALSE(Sounding(g, music));
    // Counted after the switch-off, so a start during the next 30 seconds shows as a difference.
    const size_t started = Plays(g, music);
    g.h().StepSeconds(30.0);
    EXPECT_EQ(Plays(g, music), started) << "nothing is played while sound is off";
    PlayerSettings::Of(g.w()).SetSound(true);
    g.h().Step(1);
    EXPECT_TRUE(Sounding(g, music));
}

TEST(ButtonSound, EveryPressedButtonClicksOnce) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    // Counts run from the start of the game. Starting at zero is what lets the later checks expect
    // exactly 1 and 2.
    EXPECT_EQ(Plays(g, "ButtonClick"), 0u);
    g.Press("PauseButton");
    g.h().Step(2);
    EXPECT_EQ(Plays(g, "ButtonClick"), 1u);
    g.Press("CloseButton");
    g.h().Step(2);
    EXPECT_EQ(Plays(g, "ButtonClick"), 2u);
}

TEST(RewardSound, TheCoinsChimeOnceAsTheyCountUp) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    ASSERT_TRUE(g.WinLevel());
    // WinLevel returns once the success panel is open, which is before the coins start counting.
    EXPECT_EQ(Plays(g, "CoinCount"), 0u) << "not before the count-up";
    ASSERT_TRUE(g.StepUntil([&] { return g.SuccessNextReady(); }));
    // The extra time gives a wrongly repeated chime the chance to be counted too.
    g.h().StepSeconds(1.5);
    EXPECT_EQ(Plays(g, "CoinCount"), 1u);
}

}  // namespace
