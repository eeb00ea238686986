/*
 * Checks the controller's debug operations and its retry stream on bare objects, with no level
 * loaded. Events are collected through subscriptions, so a test can assert both that a signal
 * arrived and that none did.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ingame/BrinvaleController.h"
#include "tests/testkit/Harness.h"

namespace {

TEST(InGameBehaviour, DebugOperationsChangeOnlyTheStoredPlayerAndRestartAsksForARetryFromTheFailurePanel) {
    engine::CompositeDisposable subscriptions;
    testkit::Harness h;
    auto& controller = h.World().CreateGameObject("Controller").AddComponent<ingame::BrinvaleController>();
    auto user = std::make_shared<userdata::User>();
    controller.AttachUserData(user);
    // The controller holds this very object, not a copy, so the checks below can read the debug
    // changes straight from user.
    ASSERT_EQ(controller.User, user);

    controller.DebugSetUserLv(7).DebugSetUserStage(2);
    controller.DebugSetTryLevelCount(3);
    EXPECT_EQ(user->GameLv(), 7);
    EXPECT_EQ(controller.DebugGetUserStage(), 2);
    EXPECT_EQ(user->GetLevelTryNum(), 3);

    std::vector<bool> retries;
    subscriptions.Add(
        controller.RetryAsObservable()->Subscribe([&](bool byFailedDialog) { retries.push_back(byFailedDialog); }));
    controller.DebugRestartScene();
    // Comparing the whole list proves that there was exactly one request and that its flag was
    // true.
    EXPECT_EQ(retries, std::vector<bool>{true});

    // A plain base controller restarts nothing.
    auto& base = h.World().CreateGameObject("Base").AddComponent<ingame::InGameBehaviour>();
    bool baseRetried = false;
    subscriptions.Add(base.RetryAsObservable()->Subscribe([&](bool) { baseRetried = true; }));
    base.DebugRestartScene();
    EXPECT_FALSE(baseRetried);
    EXPECT_FALSE(base.CanOpenPause());
}

TEST(InGameBehaviour, ACloneHasOutcomeStreamsOfItsOwn) {
    engine::CompositeDisposable subscriptions;
    testkit::Harness h;
    auto& original = h.World().CreateGameObject("Controller");
    auto& controller = original.AddComponent<ingame::BrinvaleController>();
    auto* clone = h.World().Instantiate(original).GetComponent<ingame::BrinvaleController>();
    ASSERT_NE(clone, nullptr);
    int heard = 0;
    // Only the original is listened to. The clone's restart must leave the count at 0, and the
    // original's own restart then shows that the subscription does work.
    subscriptions.Add(controller.RetryAsObservable()->Subscribe([&](bool) { ++heard; }));
    clone->RestartScene();
    EXPECT_EQ(heard, 0);
    controller.RestartScene();
    EXPECT_EQ(heard, 1);
}

}  // namespace
