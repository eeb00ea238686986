/*
 * Runs the sound manager, the random clip player and the effects manager inside a test world and
 * checks what reached the audio output or the particle systems. Each scene struct builds its
 * objects in the Load callback, so component fields are set before Awake, and keeps raw pointers
 * to components the world owns. A test calls a component directly, steps the harness where time
 * has to pass, then reads the output's record of played sounds, the shared source or the live
 * particles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "tests/ui/UiSceneFixture.h"
#include "ui/DestroyObject.h"
#include "ui/RandomSePlayer.h"
#include "ui/SoundManager.h"
#include "ui/VfxManager.h"
#include "ui/VfxTemplates.h"

namespace {

using eSeType = ui::SoundManager::eSeType;

// Makes a silent clip whose length comes from its sample count, seconds times the clip's own
// sample rate. The timing checks on cut-off clips rely on the default of half a second.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds = 0.5) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0.0f);
    return clip;
}

struct SoundScene : uitest::UiScene {
    ui::SoundManager* sound = nullptr;
    engine::AudioSource* source = nullptr;

    // Clips are pushed in enum order, so a clip's index in seClips equals its eSeType value. A
    // smaller clipCount leaves the higher types without a clip.
    explicit SoundScene(int clipCount = ui::SoundManager::kSeTypeCount) {
        Load([&](engine::World& world) {
            auto& go = world.CreateGameObject("Sound");
            source = &go.AddComponent<engine::AudioSource>();
            sound = &go.AddComponent<ui::SoundManager>();
            sound->seSource = source;
            for (int i = 0; i < clipCount; ++i)
                sound->seClips.push_back(Clip(std::string(ui::SoundManager::SeTypeName(static_cast<eSeType>(i)))));
        });
    }
    const std::vector<engine::PlayedSound>& Played() { return w.System<engine::AudioOutput>().Played(); }
};

// Each played record keeps the pitch in force when it started, while the source holds only the
// latest one. The second call passes no pitch and must get 1, so the raised 2.125 does not leak
// into it.
TEST(SoundManager, RescuedSoundIsPitchedUpAndTheNextSoundRestoresThePitch) {
    SoundScene s;
    s.sound->PlayRescuedSe();
    s.sound->PlaySe(eSeType::Merged);
    s.sound->PlaySe(eSeType::ClearResultOpen, 0.5f);
    ASSERT_EQ(s.Played().size(), 3u);
    EXPECT_EQ(s.Played()[0].clip, "Rescued");
    EXPECT_FLOAT_EQ(s.Played()[0].pitch, 2.125f);
    EXPECT_EQ(s.Played()[1].clip, "Merged");
    EXPECT_FLOAT_EQ(s.Played()[1].pitch, 1.0f);
    EXPECT_EQ(s.Played()[2].clip, "ClearResultOpen");
    EXPECT_FLOAT_EQ(s.source->pitch, 0.5f) << "the pitch stays on the shared source";
}

TEST(SoundManager, SoundsOverlapOnTheSharedSource) {
    SoundScene s;
    s.sound->PlaySe(eSeType::Merged);
    s.sound->PlaySe(eSeType::Merged);
    EXPECT_EQ(s.Played().size(), 2u);
}

// Three clips cover the enum values 0 to 2: FailedSmallLv lies past them and ThrowDontNeedItem
// within them, so the last call also shows that a failed lookup does not block later sounds.
TEST(SoundManager, AMissingClipIsReportedAndNothingPlays) {
    SoundScene s(3);
    s.h.ExpectError("[SoundManager] no clip for FailedSmallLv");
    s.sound->PlaySe(eSeType::FailedSmallLv);
    EXPECT_TRUE(s.Played().empty());
    s.sound->PlaySe(eSeType::ThrowDontNeedItem);
    EXPECT_EQ(s.Played().size(), 1u);
}

struct RandomSeScene : uitest::UiScene {
    ui::RandomSePlayer* player = nullptr;
    engine::AudioSource* source = nullptr;

    RandomSeScene() {
        Load([&](engine::World& world) {
            auto& go = world.CreateGameObject("Voice");
            source = &go.AddComponent<engine::AudioSource>();
            player = &go.AddComponent<ui::RandomSePlayer>();
            player->audioSource = source;
            player->audioClips = {Clip("a"), Clip("b"), Clip("c")};
        });
    }
    const std::vector<engine::PlayedSound>& Played() { return w.System<engine::AudioOutput>().Played(); }
};

// Valid indices here are 0 to 2, so the cases are one below, the first past the end and one far
// beyond. If draws are even, one given clip stays unpicked through 60 plays with a chance of
// (2/3)^60, about 3 in 100 billion.
TEST(RandomSePlayer, IndexOutsideTheListPicksEachClipAtRandom) {
    for (int index : {-1, 3, 99}) {
        RandomSeScene s;
        std::set<std::string> picked;
        for (int i = 0; i < 60; ++i) {
            s.player->Play(index);
            picked.insert(s.Played().back().clip);
        }
        EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"})) << "index " << index;
    }
}

TEST(RandomSePlayer, GivenIndexPlaysThatClipAndCutsOffTheOneStillPlaying) {
    RandomSeScene s;
    s.player->Play(0);
    // A step passes first so that the second Play interrupts a clip already under way.
    s.h.Step();
    ASSERT_TRUE(s.source->IsPlaying());
    s.player->Play(1);
    ASSERT_EQ(s.Played().size(), 2u);
    EXPECT_EQ(s.Played()[1].clip, "b");
    EXPECT_EQ(s.source->clip->name, "b");
    EXPECT_TRUE(s.Played()[0].cutOff) << "the first clip stops sounding on the device";
    // Clips last 0.5 s, so the second is still sounding 0.45 s after its start and over at 0.55 s.
    s.h.StepSeconds(0.45);
    EXPECT_TRUE(s.source->IsPlaying()) << "the second clip plays its whole length from its own start";
    s.h.StepSeconds(0.1);
    EXPECT_FALSE(s.source->IsPlaying());
    // This play starts after the second clip has run out, so that clip's record must keep cutOff
    // false.
    s.player->Play(2);
    EXPECT_FALSE(s.Played()[1].cutOff) << "a clip that has ended is not cut";
}

// Each half removes one requirement and keeps the other: first a source with an empty clip list,
// then a clip with a null source.
TEST(RandomSePlayer, WithoutSourceOrClipsNothingPlays) {
    RandomSeScene s;
    s.player->audioClips.clear();
    s.player->Play(-1);
    s.player->audioClips = {Clip("a")};
    s.player->audioSource = nullptr;
    s.player->Play(0);
    EXPECT_TRUE(s.Played().empty());
}

struct VfxScene : uitest::UiScene {
    ui::VfxManager* vfx = nullptr;
    engine::ParticleSystem* confetti = nullptr;

    VfxScene() {
        // The template has to be registered before Load, because the scene callback loads it by
        // the same path.
        w.GetResources().RegisterTemplate(ui::VfxTemplates::kStageClearPath, ui::VfxTemplates::BuildStageClear);
        Load([&](engine::World& world) {
            auto& go = world.CreateGameObject("Vfx");
            vfx = &go.AddComponent<ui::VfxManager>();
            auto& cannon = world.CreateGameObject("Confetti", &go.GetTransform());
            confetti = &cannon.AddComponent<engine::ParticleSystem>();
            ui::VfxTemplates::SetupConfettiCannon(*confetti);
            // The cannon starts inactive so that a test can see the manager activate it.
            cannon.SetActive(false);
            vfx->confettiCannon = confetti;
            vfx->stageClearSource = world.GetResources().LoadTemplate(ui::VfxTemplates::kStageClearPath);
        });
    }
};

TEST(VfxManager, ConfettiActivatesAndPlaysThenStopsAndClearsButStaysActive) {
    VfxScene s;
    s.vfx->PlayWithActivateConfettiCannon();
    EXPECT_TRUE(s.confetti->GetGameObject().ActiveSelf());
    EXPECT_TRUE(s.confetti->IsPlaying());
    s.h.StepSeconds(2.0);
    EXPECT_TRUE(s.confetti->IsPlaying()) << "the confetti streams until it is switched off";
    EXPECT_FALSE(s.confetti->Particles().empty());

    s.vfx->InactivateConfettiCannon();
    EXPECT_FALSE(s.confetti->IsPlaying());
    EXPECT_TRUE(s.confetti->Particles().empty());
    EXPECT_TRUE(s.confetti->GetGameObject().ActiveSelf());
}

// Stop ends the emission but keeps the live particles, and the manager clears only a system that
// is still playing. The check for more than zero particles keeps the final comparison from passing
// on an empty system.
TEST(VfxManager, InactivatingConfettiThatIsNotPlayingLeavesItsParticles) {
    VfxScene s;
    s.vfx->PlayWithActivateConfettiCannon();
    s.h.Step();
    s.confetti->Stop();
    const size_t alive = s.confetti->Particles().size();
    ASSERT_GT(alive, 0u);
    s.vfx->InactivateConfettiCannon();
    EXPECT_EQ(s.confetti->Particles().size(), alive);
}

TEST(VfxManager, StageClearCopiesStandAtTheOffsetAndRemoveThemselves) {
    VfxScene s;
    s.vfx->PlayStageClear({3, -1, 0});
    s.vfx->PlayStageClear({13, -1, 0});
    // Recognises copies by their DestroyObject component and skips those already asked to go. The
    // list is gathered anew on each call because its pointers do not outlive the objects.
    auto copies = [&] {
        std::vector<engine::GameObject*> out;
        for (auto* go : s.w.AllObjects(false))
            if (go->GetComponent<ui::DestroyObject>() && !go->IsDestroyRequested()) out.push_back(go);
        return out;
    };
    ASSERT_EQ(copies().size(), 2u);
    EXPECT_EQ(copies()[0]->GetTransform().Position(), glm::vec3(3, -1, 0));
    // With no parent, the offset given to PlayStageClear is the copy's position in the world.
    EXPECT_EQ(copies()[0]->GetTransform().Parent(), nullptr);
    // The child system needs a step before it has emitted particles.
    s.h.Step();
    auto* stars = copies()[1]->GetTransform().Find("Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->GetGameObject().GetComponent<engine::ParticleSystem>()->Particles().empty());

    // Waits for twice the destroy delay plus a small margin, so the check does not hang on the
    // exact frame of removal.
    s.h.StepSeconds(2 * ui::VfxTemplates::kStageClearDestroyDelay + 0.1);
    EXPECT_TRUE(copies().empty());
}

}  // namespace
