/*
 * Tests what surrounds the result screen: placing an overlay from a resource template, timing its
 * confetti, reporting set-up failures, and stacking an effect camera on the right main camera.
 * OverlayScene registers the templates and loads a level with the effects, and its Overlay helper
 * prepares a step that each test then initialises, runs and disposes itself. Harness time is
 * stepped by hand, so the five-second timer can be checked on both sides of its deadline.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "flow/FlowInGame.h"
#include "flow/FlowResultUiAppend.h"
#include "flow/ResultSceneBehaviour.h"
#include "tests/testkit/Harness.h"
#include "ui/VfxManager.h"

namespace {

// A level scene with the effects manager and its confetti, and overlay templates with and without their root.
struct OverlayScene {
    testkit::Harness h;
    engine::World& w = h.World();
    ui::VfxManager* vfx = nullptr;

    // Templates and the level are registered before LoadScene, which runs the level's builder and
    // so fills in `vfx`. The builder captures `this`, so the object must not be copied or moved
    // afterwards.
    OverlayScene() {
        w.GetResources().RegisterTemplate(
            "Overlay", [](engine::GameObject& root) { root.AddComponent<flow::ResultSceneBehaviour>(); });
        w.GetResources().RegisterTemplate("Rootless", [](engine::GameObject&) {});
        w.RegisterScene("Level", [this](engine::World& world, engine::Scene&) {
            auto& go = world.CreateGameObject("Effects");
            vfx = &go.AddComponent<ui::VfxManager>();
            vfx->confettiCannon =
                &world.CreateGameObject("Confetti", &go.GetTransform()).AddComponent<engine::ParticleSystem>();
            // Looping confetti would play on for ever by itself, so when it stops in a test,
            // something has stopped it.
            vfx->confettiCannon->loop = true;
        });
        w.LoadScene("Level");
    }

    std::shared_ptr<flow::FlowResultUiAppend> Overlay(const std::string& resource) {
        // Initialize is left to the caller, so that a test can first attach a stream for the
        // set-up result.
        auto overlay = std::make_shared<flow::FlowResultUiAppend>(w);
        overlay->AttachScenePrefabName(resource).AttachVfxManager(vfx).AttachFinishedSubject(finished);
        return overlay;
    }
    std::shared_ptr<engine::Subject<bool>> finished = std::make_shared<engine::Subject<bool>>();
};

TEST(FlowResultUiAppend, PlacesTheOverlayAndStopsTheConfettiFiveSecondsLater) {
    OverlayScene s;
    auto overlay = s.Overlay("Overlay");
    ASSERT_TRUE(overlay->Initialize());
    ASSERT_NE(overlay->FlowComponent(), nullptr);
    EXPECT_EQ(overlay->FlowComponent()->GetGameObject().GetScene()->Name(), "Level");
    overlay->Run();
    EXPECT_TRUE(s.vfx->confettiCannon->IsPlaying());
    // The checks at 4.9 and 5.1 seconds enclose the deadline, leaving room for the length of a
    // frame.
    s.h.StepSeconds(4.9);
    EXPECT_TRUE(s.vfx->confettiCannon->IsPlaying());
    s.h.StepSeconds(0.2);
    EXPECT_FALSE(s.vfx->confettiCannon->IsPlaying());

    overlay->Dispose();
    // One frame runs so that the removal has taken effect before the search.
    s.h.Step();
    EXPECT_EQ(s.w.FindObjectOfType<flow::ResultSceneBehaviour>(), nullptr) << "disposing takes the overlay away";
    EXPECT_FALSE(s.vfx->GetGameObject().ActiveSelf()) << "the effects rest until the next level wakes them";
    EXPECT_FALSE(s.finished->IsDisposed()) << "the manager's result stream is not the overlay's to end";
}

TEST(FlowResultUiAppend, ContinuingWithinFiveSecondsCancelsTheConfettiTimer) {
    OverlayScene s;
    auto overlay = s.Overlay("Overlay");
    ASSERT_TRUE(overlay->Initialize());
    overlay->Run();
    s.h.StepSeconds(1.0);
    overlay->Dispose();
    s.h.Step();
    // Disposing left the effects inactive, so they must be woken before the confetti can play
    // again.
    s.vfx->GetGameObject().SetActive(true);
    s.vfx->PlayWithActivateConfettiCannon();
    // The old timer was due 5 seconds after Run. One second passed before the disposal and 5 more
    // pass here, which goes beyond that moment, so a timer still alive would have stopped the new
    // confetti.
    s.h.StepSeconds(5.0);
    EXPECT_TRUE(s.vfx->confettiCannon->IsPlaying()) << "the destroyed overlay's timer never fired";
}

TEST(FlowResultUiAppend, FailsQuietlyWithoutAStreamAndWithTheExactMessageWithOne) {
    OverlayScene s;
    auto missing = s.Overlay("NoSuchOverlay");
    EXPECT_FALSE(missing->Initialize());
    EXPECT_FALSE(s.vfx->confettiCannon->IsPlaying());

    // The first name has no template at all. The second has one, but its copy carries no
    // ResultSceneBehaviour, so the failure comes after the copy has been placed.
    const std::pair<const char*, const char*> cases[] = {
        {"NoSuchOverlay", "[FlowResultUiAppend][Initialize] Resources.Load error"},
        {"Rootless", "[FlowResultUiAppend][Initialize] Not found inGame scene component on instantiated GameObject"},
    };
    for (const auto& [resource, message] : cases) {
        auto overlay = s.Overlay(resource);
        auto initialized = std::make_shared<flow::FlowResultUiAppend::InitializeFinishedSubject>();
        std::string error;
        auto sub =
            initialized->Subscribe([](const auto&) {}, [&](std::exception_ptr e) { error = flow::ErrorText(e); });
        // The stream is subscribed to and attached before Initialize, because the error is sent
        // during that call and compared straight after it.
        overlay->AttachInitializeFinishedSubject(initialized);
        EXPECT_FALSE(overlay->Initialize());
        EXPECT_EQ(error, message);
    }
    EXPECT_NE(s.w.Find("Rootless"), nullptr) << "the placed copy stays in the scene";
}

TEST(FlowInGame, StacksTheEffectCameraOnTheFirstActiveBaseMainCameraOnly) {
    testkit::Harness h;
    engine::World& w = h.World();
    // These are filled in by the scene builder, which captures them by reference, so they are
    // usable only once LoadScene has run.
    engine::Camera* overlayMain = nullptr;
    engine::Camera* inactiveMain = nullptr;
    engine::Camera* firstBase = nullptr;
    engine::Camera* secondBase = nullptr;
    engine::Camera* effect = nullptr;
    w.RegisterScene("Level", [&](engine::World& world, engine::Scene&) {
        auto camera = [&](const std::string& name, bool tagged) -> engine::Camera& {
            auto& go = world.CreateGameObject(name);
            if (tagged) go.SetTag("MainCamera");
            return go.AddComponent<engine::Camera>();
        };
        // The two unsuitable tagged cameras are created first, one of the overlay type and one
        // inactive. Taking simply the first camera with the tag would therefore pick the wrong
        // one, and the second base camera shows that the search stops after one match.
        overlayMain = &camera("OverlayMain", true);
        overlayMain->renderType = engine::eCameraRenderType::Overlay;
        inactiveMain = &camera("InactiveMain", true);
        inactiveMain->GetGameObject().SetActive(false);
        firstBase = &camera("FirstBase", true);
        secondBase = &camera("SecondBase", true);
        effect = &camera("Effect", false);
        effect->renderType = engine::eCameraRenderType::Overlay;
    });
    w.LoadScene("Level");
    flow::FlowInGame::StackOnMainCamera(w, effect);
    EXPECT_TRUE(overlayMain->cameraStack.empty());
    EXPECT_TRUE(inactiveMain->cameraStack.empty());
    // The size is asserted first, since indexing an empty stack on the next line would be
    // undefined.
    ASSERT_EQ(firstBase->cameraStack.size(), 1u);
    EXPECT_EQ(firstBase->cameraStack[0].Get(), effect);
    EXPECT_TRUE(secondBase->cameraStack.empty());
}

}  // namespace
