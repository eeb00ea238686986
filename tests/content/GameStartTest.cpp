#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "tests/content/ChainFixture.h"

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
    EXPECT_EQ(std::count(events.begin(), events.end(), events.front()), 1);
    EXPECT_TRUE(c.h.Log().Contains("[AdMediation] InitializeSdk"));
}

}  // namespace
