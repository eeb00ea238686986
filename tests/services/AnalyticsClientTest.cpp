/*
 * Checks the analytics client by what it leaves on disk and in the log. A test builds a harness
 * world, lets the client or a scene component send events, then reads analytics.jsonl back line by
 * line. The temporary directory is declared before the harness, so it outlives the world that
 * writes into it. The last test reaches the client through a scene, where the first step, not the
 * load, sends the event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/AnalyticsClient.h"
#include "services/KestraneDebuggerForceDisabler.h"
#include "services/SimpleAnalyticsInitializer.h"
#include "tests/testkit/Harness.h"

namespace {

// A file that is missing or cannot be opened gives an empty list, because the first getline fails,
// so a comparison reports missing lines instead of throwing.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

engine::WorldOptions OnDataDir(const std::filesystem::path& dir) {
    engine::WorldOptions o;
    o.dataDir = dir;
    return o;
}

TEST(AnalyticsClient, WritesOneJsonLinePerEventFlushedAsItIsSent) {
    testkit::TempDir dir;
    testkit::Harness h(OnDataDir(dir.Path()));
    auto& analytics = services::AnalyticsClient::Of(h.World());
    const auto file = dir.Path() / "analytics.jsonl";
    EXPECT_EQ(analytics.FilePath(), file);

    analytics.GameStart();
    // Read while the harness still lives, so a client that kept its lines buffered until shutdown
    // would fail here.
    EXPECT_EQ(Lines(file), (std::vector<std::string>{R"({"event":"GameStart"})"}));
    analytics.LevelStarted(1, 1);
    analytics.LevelFailed(1, 1);
    analytics.LevelStarted(1, 2);
    analytics.LevelCompleted(1, 2);
    analytics.LevelStarted(38, 1);
    EXPECT_EQ(Lines(file), (std::vector<std::string>{
                               R"({"event":"GameStart"})",
                               R"({"event":"LevelStarted","level":1,"attempt":1})",
                               R"({"event":"LevelFailed","level":1,"attempt":1})",
                               R"({"event":"LevelStarted","level":1,"attempt":2})",
                               R"({"event":"LevelCompleted","level":1,"attempt":2})",
                               R"({"event":"LevelStarted","level":38,"attempt":1})",
                           }));
}

TEST(AnalyticsClient, AppendsToTheLogOfEarlierRuns) {
    testkit::TempDir dir;
    {
        // The inner block ends the first world before the second starts on the same directory; two
        // lines at the end mean the second run did not truncate the file.
        testkit::Harness first(OnDataDir(dir.Path()));
        services::AnalyticsClient::Of(first.World()).GameStart();
    }
    testkit::Harness second(OnDataDir(dir.Path()));
    services::AnalyticsClient::Of(second.World()).GameStart();
    EXPECT_EQ(Lines(dir.Path() / "analytics.jsonl").size(), 2u);
}

TEST(AnalyticsClient, AFailedWriteIsLoggedAndPlayGoesOn) {
    testkit::TempDir dir;
    // A file where the data directory should be: nothing can be created under it.
    const auto blocked = dir.Path() / "blocked";
    std::ofstream(blocked) << "x";
    testkit::Harness h(OnDataDir(blocked));
    // Without this declaration the harness would fail the test at teardown for the error line that
    // the blocked write provokes.
    h.ExpectError("[Analytics] could not append to");
    EXPECT_NO_THROW(services::AnalyticsClient::Of(h.World()).LevelStarted(3, 1));
    EXPECT_TRUE(h.Log().Contains("[Analytics] could not append to " + (blocked / "analytics.jsonl").string()));
    EXPECT_TRUE(h.Log().Contains(R"(the event {"event":"LevelStarted","level":3,"attempt":1} is lost)"));
}

TEST(AnalyticsClient, WithoutADataDirectoryNothingIsWritten) {
    testkit::Harness h;
    services::AnalyticsClient::Of(h.World()).GameStart();
    EXPECT_TRUE(services::AnalyticsClient::Of(h.World()).FilePath().empty());
    EXPECT_TRUE(h.Log().Lines().empty());
}

TEST(SimpleAnalyticsInitializer, SendsGameStartBeforeItsFirstFrameAndHidesTheDebugPanel) {
    testkit::TempDir dir;
    testkit::Harness h(OnDataDir(dir.Path()));
    h.World().RegisterScene("System", [](engine::World& world, engine::Scene&) {
        auto& go = world.CreateGameObject("Analytics");
        go.AddComponent<services::SimpleAnalyticsInitializer>();
        go.AddComponent<services::KestraneDebuggerForceDisabler>();
    });
    h.World().LoadScene("System");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics.jsonl")) << "nothing is sent while the scene loads";
    h.Step();
    EXPECT_EQ(Lines(dir.Path() / "analytics.jsonl"), (std::vector<std::string>{R"({"event":"GameStart"})"}));
    EXPECT_TRUE(h.Log().Contains("[Analytics] HideDebugPanel"));
    // The event went out in the step above, so these further frames would expose a component that
    // sends again on later updates.
    h.StepSeconds(11);
    EXPECT_EQ(Lines(dir.Path() / "analytics.jsonl").size(), 1u) << "the game start is sent once";
}

}  // namespace
