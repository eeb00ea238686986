/*
 * Sets far more triggers on one animator than its history holds and checks the length and both
 * ends.
 */
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "tests/testkit/Harness.h"

namespace {

// An animator triggered all session long keeps only its latest triggers, oldest first.
TEST(Animators, TriggerHistoryKeepsTheLatestTriggersOnly) {
    testkit::Harness h;
    h.World().RegisterScene("S", [](engine::World&, engine::Scene&) {});
    h.World().LoadScene("S");
    auto& anim = h.World().CreateGameObject("Actor").AddComponent<engine::Animator>();
    // Has to exceed kTriggerHistory, or nothing would be dropped.
    const int total = 1000;
    for (int i = 0; i < total; ++i) anim.SetTrigger(i);
    const auto& history = anim.TriggerHistory();
    ASSERT_EQ(history.size(), engine::Animator::kTriggerHistory);
    // Triggers are numbered from 0: a limit of 10 would leave 990 to 999.
    EXPECT_EQ(history.front(), total - static_cast<int>(engine::Animator::kTriggerHistory));
    EXPECT_EQ(history.back(), total - 1);
}

}  // namespace
