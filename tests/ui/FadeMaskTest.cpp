/*
 * Steps a scene frame by frame and checks when a fade completes, what opacity it has reached and
 * which colour the image ends up with. FadeMaskScene builds an object with an image and a mask,
 * and its Show and Hide start fades whose completion callbacks bump counters. Build has to come
 * first, since the pointers are null until then. The timing tests step to the last frame before
 * the end, then one more, so a fade that ends early or late fails.
 */
#include <gtest/gtest.h>

#include "engine/Snapshot.h"
#include "tests/ui/UiSceneFixture.h"
#include "ui/FadeMask.h"

namespace {

constexpr int kFramesPerFade = 18;  // 0.3 s at 60 frames a second

struct FadeMaskScene : uitest::UiScene {
    ui::FadeMask* mask = nullptr;
    engine::Image* image = nullptr;
    int shown = 0;
    int hidden = 0;

    // The image starts disabled, so finding it enabled later shows that the mask did it. The
    // object's active state is set before the components are added, so with active = false the
    // mask is configured without having woken.
    void Build(float duration, glm::vec4 color = {1, 1, 1, 0}, bool active = true) {
        Load([&](engine::World& world) {
            auto& go = world.CreateUIObject("Fade", &MakeCanvas(world));
            go.SetActive(active);
            image = &go.AddComponent<engine::Image>();
            image->color = color;
            image->SetEnabled(false);
            mask = &go.AddComponent<ui::FadeMask>();
            mask->duration = duration;
        });
    }
    void Show() {
        mask->ShowFadeMask([this] { ++shown; });
    }
    void Hide() {
        mask->HideFadeMask([this] { ++hidden; });
    }
};

TEST(FadeMask, ZeroDurationInTheSceneFadesInTheDefaultTime) {
    FadeMaskScene s;
    s.Build(0);
    EXPECT_FLOAT_EQ(s.mask->duration, 0.3f);
    s.Show();
    EXPECT_TRUE(s.image->Enabled());
    // 17 frames must leave the fade unfinished and the 18th must end it.
    s.h.Step(kFramesPerFade - 1);
    EXPECT_EQ(s.shown, 0);
    EXPECT_LT(s.image->color.a, 1.0f);
    s.h.Step();
    EXPECT_EQ(s.shown, 1);
    EXPECT_FALSE(s.mask->IsPlaying());
    EXPECT_FLOAT_EQ(s.image->color.a, 1.0f) << "a finished show leaves the image fully opaque";
    EXPECT_TRUE(s.image->Enabled());
}

TEST(FadeMask, ReversingMidwayTakesOneFullDuration) {
    FadeMaskScene s;
    s.Build(0.3f);
    s.Show();
    s.h.Step(kFramesPerFade / 2);
    const float midway = s.image->color.a;
    EXPECT_GT(midway, 0.4f);
    EXPECT_LT(midway, 0.9f);

    // Only part of the opacity is left to lose, yet the hide still takes 18 frames: 1, then 16,
    // then 1. A hide shortened to match the remaining opacity would finish too soon.
    s.Hide();
    s.h.Step();
    EXPECT_LT(s.image->color.a, midway) << "the hide starts from the opacity reached";
    EXPECT_GT(s.image->color.a, midway - 0.2f);
    s.h.Step(kFramesPerFade - 2);
    EXPECT_EQ(s.hidden, 0);
    EXPECT_GT(s.image->color.a, 0.0f);
    EXPECT_TRUE(s.image->Enabled());
    s.h.Step();
    EXPECT_EQ(s.hidden, 1);
    EXPECT_FLOAT_EQ(s.image->color.a, 0.0f);
    EXPECT_FALSE(s.image->Enabled()) << "a finished hide disables the image";

    s.h.Step(kFramesPerFade * 2);
    EXPECT_EQ(s.shown, 0) << "the interrupted show never completes";
    EXPECT_EQ(s.hidden, 1);
}

TEST(FadeMask, ColourSettersActAtOnceButAFadeOwnsTheAlpha) {
    FadeMaskScene s;
    s.Build(0.3f, {0.1f, 0.2f, 0.3f, 0.0f});
    s.mask->SetColor({1, 1, 1, 0.5f});
    s.h.Step();
    EXPECT_EQ(s.image->color, glm::vec4(1, 1, 1, 0.5f)) << "no fade runs, so the colour stays as set";

    s.Show();
    s.h.Step(kFramesPerFade);
    s.mask->SetColor({0, 0, 0, 0.25f});
    EXPECT_EQ(s.image->color, glm::vec4(0, 0, 0, 0.25f));
    // The image holds alpha 0.25 here, but the mask's own opacity is still 1 from the finished
    // show, and the hide starts from that.
    s.Hide();
    s.h.Step();
    EXPECT_EQ(glm::vec3(s.image->color), glm::vec3(0, 0, 0)) << "the fade keeps the colour set";
    EXPECT_GT(s.image->color.a, 0.8f) << "and writes its own alpha, falling from opaque";

    s.mask->SetColorToDefault();
    EXPECT_EQ(s.image->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.0f));
}

TEST(FadeMask, AMaskSetUpBeforeItIsFirstActivatedKeepsWhatItWasTold) {
    FadeMaskScene s;
    s.Build(0, {0.1f, 0.2f, 0.3f, 0.0f}, false);
    s.mask->SetColor({1, 1, 1, 0});
    s.Show();
    // The object is inactive during these 18 frames, so the fade has to advance without it being
    // active.
    s.h.Step(kFramesPerFade);
    EXPECT_EQ(s.shown, 1) << "the default duration holds before the mask first wakes";
    s.mask->GetGameObject().SetActive(true);
    s.h.Step();
    EXPECT_FLOAT_EQ(s.image->color.a, 1.0f) << "waking later does not reset the opacity";
    s.mask->SetColorToDefault();
    EXPECT_EQ(s.image->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.0f)) << "the default is the scene's colour";
}

TEST(FadeMask, WithoutAnImageFadesStillComplete) {
    uitest::UiScene s;
    ui::FadeMask* mask = nullptr;
    s.Load([&](engine::World& world) { mask = &world.CreateUIObject("Fade").AddComponent<ui::FadeMask>(); });
    int done = 0;
    mask->SetColor({1, 0, 0, 1});
    mask->ShowFadeMask([&] { ++done; });
    s.h.Step(kFramesPerFade);
    mask->HideFadeMask([&] { ++done; });
    s.h.Step(kFramesPerFade);
    EXPECT_EQ(done, 2);
}

TEST(FadeMask, SnapshotShowsTheOpacityAndColourAsTheFadeRuns) {
    FadeMaskScene s;
    s.Build(0.3f, {0, 0, 0, 0});
    // Returns a copy of the mask's fields, as the snapshot they come from ends with the call.
    const auto fields = [&] {
        const auto snapshot = engine::Snapshot::Take(s.h.World());
        for (const auto& o : snapshot["objects"])
            if (o["components"].contains("FadeMask")) return o["components"]["FadeMask"];
        ADD_FAILURE() << "no FadeMask in the snapshot";
        return nlohmann::ordered_json();
    };
    EXPECT_EQ(fields()["alpha"], 0.0);
    s.Show();
    s.h.Step(kFramesPerFade / 2);
    const auto midway = fields();
    EXPECT_GT(midway["alpha"].get<double>(), 0.4);
    EXPECT_LT(midway["alpha"].get<double>(), 0.9);
    EXPECT_EQ(midway["color"][3], midway["alpha"]) << "the image shows the mask's opacity";
    EXPECT_EQ(midway["color"][0], 0.0);
    // 9 + 18 frames run past the end of the fade, and the opacity stays at exactly 1.
    s.h.Step(kFramesPerFade);
    EXPECT_EQ(fields()["alpha"], 1.0);
}

}  // namespace
