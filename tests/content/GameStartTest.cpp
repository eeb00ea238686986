#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/GameContent.h"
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

}  // namespace
