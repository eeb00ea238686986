#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/PhysicsLayers.h"
#include "content/GameContent.h"
#include "engine/Layers.h"
#include "tests/testkit/Harness.h"

namespace {

TEST(GameStart, SystemSceneLoadsServicesStartAndTheGameStartIsReportedOnce) {
    testkit::TempDir dir;
    testkit::Harness h(engine::WorldOptions{.dataDir = dir.Path(), .assetRoot = content::DefaultAssetRoot()});
    content::RegisterContent(h.World());
    content::StartGame(h.World());
    ASSERT_NE(h.World().GetSceneByName(content::kSystemSceneName), nullptr);
    EXPECT_EQ(h.World().ActiveScene()->Name(), content::kSystemSceneName);
    h.Step(3);

    std::ifstream in(dir.Path() / "analytics.jsonl");
    std::stringstream events;
    events << in.rdbuf();
    EXPECT_EQ(events.str(), "{\"event\":\"GameStart\"}\n");
    EXPECT_TRUE(h.Log().Contains("[AdMediation] InitializeSdk"));
    EXPECT_FALSE(h.Log().Contains("[Exception]"));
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
