/*
 * Exercises the steps of the game flow without a world: choosing the next level's scene, building
 * level keys, and running, finishing and disposing flow events and the interstitial ad step. The
 * event cases share one pattern: subscribe to the step's stream, call Run, then check at once what
 * the subscriber received, since publishing happens inside Run. Two of them pin down where an
 * exception thrown by a subscriber ends up, which depends on whether the step was disposed first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/LargeLevelHeader.h"
#include "config/LargeLevels.h"
#include "config/LevelDesignData.h"
#include "flow/FlowInterstitialAd.h"
#include "flow/FlowLevelEvents.h"
#include "flow/TrackingEvent.h"
#include "userdata/User.h"

namespace {

// A design whose levels use these scene names; an empty name is a level without a scene.
std::shared_ptr<LevelDesignData> Design(const std::vector<std::string>& scenes) {
    // Levels keep the order of `scenes`, so a position in that list is the index the lookup works
    // with.
    auto design = std::make_shared<LevelDesignData>();
    std::vector<std::shared_ptr<LargeLevels>> levels;
    for (const auto& scene : scenes) {
        auto level = std::make_shared<LargeLevels>();
        level->SetLargeLevelHeader(std::make_shared<LargeLevelHeader>());
        level->SetSceneName(scene);
        levels.push_back(level);
    }
    design->SetLevels(levels);
    return design;
}

// `found` is the expected return value and `scene` the expected output. An unset output and an
// empty string are different results here, so the optional must be compared as it is.
struct SceneCase {
    std::vector<std::string> scenes;
    int gameLv;
    bool found;
    std::optional<std::string> scene;
};

TEST(Flow, GetNextSceneInfoLoopsTheLevelOverTheAuthoredOnes) {
    const std::vector<std::string> five = {"L0", "L1", "L2", "L3", "L4"};
    // Level 7 over five scenes gives 7 mod 5 = 2, hence L2, and level 5 wraps to L0. A negative
    // level fails with no value, whereas an empty list, or a level whose scene name is empty,
    // fails with an empty string.
    const SceneCase cases[] = {
        {five, 7, true, "L2"},           {five, 3, true, "L3"}, {five, 0, true, "L0"},      {five, 5, true, "L0"},
        {five, -1, false, std::nullopt}, {{}, 0, false, ""},    {{"L0", ""}, 1, false, ""},
    };
    for (const auto& c : cases) {
        userdata::User user;
        user.SetGameLevel(c.gameLv);
        auto design = Design(c.scenes);
        // The output starts with a leftover value, so a path that returns without writing it is
        // caught.
        std::optional<std::string> scene = "stale";
        EXPECT_EQ(flow::Flow::GetNextSceneInfo(&user, design.get(), scene), c.found) << "GameLv " << c.gameLv;
        EXPECT_EQ(scene, c.scene) << "GameLv " << c.gameLv;
    }
    auto design = Design(five);
    std::optional<std::string> scene = "stale";
    EXPECT_FALSE(flow::Flow::GetNextSceneInfo(nullptr, design.get(), scene));
    EXPECT_EQ(scene, std::nullopt);
    userdata::User user;
    EXPECT_FALSE(flow::Flow::GetNextSceneInfo(&user, nullptr, scene));
}

TEST(TrackingEvent, GetLevelKeyPadsToThreeDigits) {
    // The padding counts digits and not the sign: -7 becomes -007, where a printf width of three
    // would give -07. Longer numbers are kept whole.
    const std::pair<int, const char*> cases[] = {{1, "001"},     {7, "007"},     {45, "045"},  {123, "123"},
                                                 {1000, "1000"}, {1234, "1234"}, {-7, "-007"}, {0, "000"}};
    for (const auto& [level, key] : cases) EXPECT_EQ(flow::TrackingEvent::GetLevelKey(level), key) << level;
}

TEST(FlowLevelEvents, StartNeutralStoreTheirValuesAndFinishAtOnce) {
    auto started = std::make_shared<flow::FlowLevelStartedEvent>();
    EXPECT_EQ(started->EventType(), flow::TrackingEventType::Undefined);
    EXPECT_EQ(started->EventKey(), 0);
    EXPECT_EQ(started->LvTryCount(), 0);
    EXPECT_EQ(started->TestErrorType(), 0);
    EXPECT_EQ(started->TestErrorResult(), std::nullopt);
    // The setter returns the event itself, which is what lets the Attach calls below be chained.
    EXPECT_EQ(&started->SetTestErrorType(5), started.get());
    EXPECT_EQ(started->TestErrorType(), 5);

    started->AttachEventType(flow::TrackingEventType::LevelStarted).AttachEventKey(2).AttachLvTryCount(3);
    EXPECT_EQ(started->EventKey(), 2);
    EXPECT_EQ(started->LvTryCount(), 3);
    int finished = 0;
    // The subscription must come before Run, because the event is published during that call and
    // the count is read right after it.
    auto sub = started->OnFinishedObserver()->Subscribe([&](const std::shared_ptr<flow::FlowLevelStartedEvent>& f) {
        EXPECT_EQ(f, started);
        ++finished;
    });
    EXPECT_TRUE(started->Initialize());
    started->Run();
    EXPECT_EQ(finished, 1);

    auto failed = std::make_shared<flow::FlowLevelFailedEvent>();
    int failedFinished = 0;
    auto failedSub = failed->OnFinishedSubject()->Subscribe([&](const auto&) { ++failedFinished; });
    failed->Finished();
    EXPECT_EQ(failedFinished, 0) << "the failed step publishes from Run only";
    failed->Run();
    EXPECT_EQ(failedFinished, 1);
}

TEST(FlowLevelEvents, ASubscriberFailureBecomesTheErrorOfTheFinishedStream) {
    auto completed = std::make_shared<flow::FlowLevelCompletedEvent>();
    std::string error;
    // The first handler throws, and the stream passes that exception to the second handler of the
    // same subscription instead of letting it out of Run.
    auto sub = completed->OnFinished()->Subscribe([](const auto&) { throw std::runtime_error("handler broke"); },
                                                  [&](std::exception_ptr e) { error = flow::ErrorText(e); });
    EXPECT_NO_THROW(completed->Run());
    EXPECT_EQ(error, "handler broke");
}

TEST(FlowLevelEvents, AStepReplacedWhileItPublishesPassesTheFailureOnUnchanged) {
    auto started = std::make_shared<flow::FlowLevelStartedEvent>();
    auto sub = started->OnFinishedObserver()->Subscribe([&](const auto& f) {
        // Disposing the step before throwing changes the route: the exception now leaves Run with
        // its type and text intact.
        f->Dispose();
        throw std::runtime_error("the next step failed");
    });
    try {
        started->Run();
        // FAIL records the failure and returns from the test, so the catch below does not swallow
        // it.
        FAIL() << "the failure must reach whoever runs the chain";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the next step failed");
    }
}

TEST(FlowInterstitialAd, AlwaysReportsSkippedAndRunsWithoutAStream) {
    auto lone = std::make_shared<flow::FlowInterstitialAd>();
    EXPECT_EQ(lone->ResultAd(), flow::FlowInterstitialAd::eInterstitialAdResult::NotRunningYet);
    // With no stream attached there is nobody to tell, yet the result must still move on from
    // NotRunningYet.
    EXPECT_NO_THROW(lone->Run());
    EXPECT_EQ(lone->ResultAd(), flow::FlowInterstitialAd::eInterstitialAdResult::Skipped);

    auto stream = std::make_shared<flow::FlowInterstitialAd::AdStateSubject>();
    auto ad = std::make_shared<flow::FlowInterstitialAd>();
    ad->AttachAdStateSubject(stream);
    std::vector<flow::FlowInterstitialAd::eInterstitialAdResult> seen;
    auto sub =
        stream->Subscribe([&](const std::shared_ptr<flow::FlowInterstitialAd>& f) { seen.push_back(f->ResultAd()); });
    ad->Run();
    EXPECT_EQ(seen, std::vector{flow::FlowInterstitialAd::eInterstitialAdResult::Skipped});
}

TEST(Flow, DisposingTwiceActsOnce) {
    auto stream = std::make_shared<flow::FlowInterstitialAd::AdStateSubject>();
    auto ad = std::make_shared<flow::FlowInterstitialAd>();
    ad->AttachAdStateSubject(stream);
    ad->Dispose();
    // Disposing the step also disposes the stream attached to it. The test's own shared pointer
    // keeps the stream object alive for this check.
    EXPECT_TRUE(stream->IsDisposed());
    EXPECT_NO_THROW(ad->Dispose());
    EXPECT_TRUE(ad->IsDisposed());
}

}  // namespace
