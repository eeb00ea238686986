/*
 * Plays the real game content in a test harness, first into a running level and then home through
 * the pause menu to the title, and at both stops measures the loaded buttons against a finger's
 * size. Frames are stepped by hand until a scene condition holds, and each stop relies on the one
 * before it, so a failed wait ends the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/GameContent.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "ingame/BrinvaleController.h"
#include "tests/testkit/Harness.h"

namespace {

// The narrowest phone the game is laid out for is 360 css pixels wide, and a finger needs 48 of them.
constexpr float kNarrowPhoneWidth = 360.0f;
constexpr float kFingerCssPixels = 48.0f;

// Walks up the parents and puts each name in front, so a button under Panel under Canvas reads
// "Canvas/Panel/Button" in a failure message.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.Name();
    for (const engine::Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

// Every button of the loaded scenes, shown or not, measured in css pixels of a 360-wide phone.
void ExpectEveryButtonFitsAFinger(engine::World& world, const char* where) {
    int buttons = 0;
    for (engine::Button* button : world.FindObjectsOfType<engine::Button>(true)) {
        const engine::GameObject& go = button->GetGameObject();
        const engine::RectTransform* rect = go.GetRectTransform();
        const engine::Canvas* canvas = engine::Canvas::Of(go);
        if (!rect || !canvas) continue;
        ++buttons;
        const engine::Rect r = engine::UIQueries::ScreenRect(*rect);
        // Canvas units become css pixels by the width alone: with a reference width of 1080 a unit
        // is a third of a pixel, so a button needs 144 units each way.
        const float cssPerUnit = kNarrowPhoneWidth / canvas->referenceResolution.x;
        EXPECT_GE(r.width * cssPerUnit, kFingerCssPixels) << where << ": " << PathOf(go) << " is too narrow";
        EXPECT_GE(r.height * cssPerUnit, kFingerCssPixels) << where << ": " << PathOf(go) << " is too low";
    }
    // Without a minimum count the loop would also pass when it found nothing to measure.
    EXPECT_GT(buttons, 5) << where;
}

TEST(TouchTargets, EveryButtonOfTheLevelTheMenusAndTheTitleFitsAFingerOnANarrowPhone) {
    testkit::TempDir dir;
    testkit::Harness h{engine::WorldOptions{.dataDir = dir.Path(), .assetRoot = content::DefaultAssetRoot()}};
    engine::World& w = h.World();
    content::RegisterContent(w);
    content::StartGame(w);
    const auto stepUntil = [&](const std::function<bool()>& done) {
        // Gives up after 600 frames, ten seconds at 1/60 s, so a condition that stays false fails
        // the test instead of hanging it.
        for (int frame = 0; frame < 600 && !done(); ++frame) h.Step();
        return done();
    };
    ASSERT_TRUE(stepUntil([&] {
        const auto* c = w.FindObjectOfType<ingame::BrinvaleController>();
        return c && c->OperationStep() == ingame::eOperationStep::Playing && c->IsInteractable();
    }));
    h.StepSeconds(1.0);
    ExpectEveryButtonFitsAFinger(w, "in a level");

    // Home through the pause menu, as a player goes.
    h.Key(engine::eKey::Escape);
    h.StepSeconds(0.5);
    engine::GameObject* home = w.Find("HomeButton");
    ASSERT_NE(home, nullptr);
    h.Tap(engine::UIQueries::ScreenRect(*home->GetRectTransform()).Center());
    ASSERT_TRUE(stepUntil(
        [&] { return w.FindObjectOfType<ingame::BrinvaleController>() == nullptr && w.Find("TapToPlayButton"); }));
    ExpectEveryButtonFitsAFinger(w, "on the title");
}

}  // namespace
