/*
 * Checks what is in place once the game has started: the system scene is active, the ad service
 * was initialised and the start was reported once. The layer test needs no running game, so it
 * registers the content on a bare harness and compares the layer names with the PhysicsLayers
 * constants.
 */
#include <gtest/gtest.h>

#include "common/PhysicsLayers.h"
#include "content/GameContent.h"
#include "engine/Layers.h"
#include "tests/content/ChainFixture.h"
#include "tests/testkit/Harness.h"

namespace {

TEST(GameStart, SystemSceneLoadsServicesStartAndTheGameStartIsReportedOnce) {
    chaintest::Chain c;
    c.Start();
    ASSERT_NE(c.w.GetSceneByName(content::kSystemSceneName), nullptr);
    EXPECT_EQ(c.w.ActiveScene()->Name(), content::kSystemSceneName);
    c.h.Step(3);

    const auto events = c.AnalyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), nlohmann::json({{"event", "GameStart"}}));
    // Whole JSON objects are compared, so a second GameStart event that carried extra fields would
    // not be counted here.
    EXPECT_EQ(std::count(events.begin(), events.end(), events.front()), 1);
    EXPECT_TRUE(c.h.Log().Contains("[AdMediation] InitializeSdk"));
}

TEST(GameStart, TheGameNamesThePhysicsLayersItsScenesAndRaysUse) {
    testkit::Harness h;
    content::RegisterContent(h.World());
    const engine::Layers& layers = engine::Layers::Of(h.World());
    EXPECT_EQ(layers.NameToLayer("GrabItem"), PhysicsLayers::GrabItem);
    EXPECT_EQ(layers.NameToLayer("ItemBackgroundGrid"), PhysicsLayers::ItemBackgroundGrid);
    EXPECT_EQ(layers.NameToLayer("Ground"), PhysicsLayers::Ground);
    EXPECT_EQ(layers.NameToLayer("ThrowItem"), PhysicsLayers::ThrowItem);
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), engine::Layers::IgnoreRaycast) << "built-in names stay";
    EXPECT_NO_THROW(PhysicsLayers::Register(h.World())) << "registering again changes nothing";
}

}  // namespace
