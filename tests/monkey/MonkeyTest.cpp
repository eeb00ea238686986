// The monkey plays the shipped game as random fingers would, sees whether the game is ready the way a player
// does (playable, panning or a panel to press), and calls a game that stands still for too long stuck.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "engine/Camera.h"
#include "engine/Snapshot.h"
#include "monkey/Monkey.h"
#include "monkey/ReadyCheck.h"
#include "tests/testkit/Harness.h"

namespace {

using monkey::eReadiness;

// One run of the shipped game on a data folder of its own. Members are built in the order they
// stand: the folder first, then the harness that takes its path, then the world reference bound to
// that harness. They go in reverse order, so the folder outlives the world that was given it.
struct Game {
    testkit::TempDir dir;
    testkit::Harness h{engine::WorldOptions{.dataDir = dir.Path(), .assetRoot = content::DefaultAssetRoot()}};
    engine::World& w = h.World();
    monkey::ReadyCheck ready;

    Game() {
        content::RegisterContent(w);
        content::StartGame(w);
    }
    // Takes a new snapshot each time but asks the same checker, which lets it set one look against
    // the one before.
    eReadiness Look() { return ready.Check(w, engine::Snapshot::Take(w)); }
    // Looks before stepping, so a state already reached returns true without running a frame. The
    // limit is game time, frames times kDelta, not time on the wall; when it runs out the answer
    // is false.
    bool StepUntil(eReadiness wanted, double maxSeconds = 10) {
        for (int frame = 0; frame * testkit::Harness::kDelta < maxSeconds; ++frame) {
            if (Look() == wanted) return true;
            h.Step();
        }
        return false;
    }
    // The assertion stands before the object is dereferenced. In a void helper it returns from Tap
    // alone, so the test body goes on after the recorded failure.
    void Tap(const std::string& name) {
        const engine::GameObject* object = w.Find(name);
        ASSERT_TRUE(object) << name;
        h.Tap(engine::Snapshot::ScreenRect(*object)->Center());
    }
};

TEST(ReadyCheck, TheShippedLevelIsPlayableItsPauseMenuIsAPanelAndTheCoveredStartIsNeither) {
    Game game;
    game.h.Step();
    EXPECT_EQ(game.Look(), eReadiness::Unready) << "the level is still coming in: " << game.ready.Seen();
    ASSERT_TRUE(game.StepUntil(eReadiness::Playable)) << game.ready.Seen();
    game.Tap("PauseButton");
    game.h.Step();
    EXPECT_EQ(game.Look(), eReadiness::Panel) << game.ready.Seen();
    EXPECT_NE(game.ready.Seen().find("CloseButton"), std::string::npos) << game.ready.Seen();
    game.Tap("CloseButton");
    EXPECT_TRUE(game.StepUntil(eReadiness::Playable, 1)) << game.ready.Seen();
}

TEST(ReadyCheck, AMovingCameraIsPanning) {
    Game game;
    ASSERT_TRUE(game.StepUntil(eReadiness::Playable)) << game.ready.Seen();
    game.Tap("PauseButton");
    ASSERT_EQ(game.Look(), eReadiness::Panel) << game.ready.Seen();
    engine::Camera* camera = engine::Camera::Main(game.w);
    ASSERT_TRUE(camera);
    // Gives the checker a look with the camera at its old place. The camera then moves one unit
    // along x with no step between, so the next look differs by the camera alone.
    game.Look();
    camera->GetTransform().SetPosition(camera->GetTransform().Position() + glm::vec3(1, 0, 0));
    EXPECT_EQ(game.Look(), eReadiness::Panning) << game.ready.Seen();
}

TEST(Monkey, AGameWithNothingToPressIsStuckOnceAndALoggedErrorIsAFinding) {
    testkit::Harness h;
    engine::World& w = h.World();
    w.RegisterScene("Still", [](engine::World& world, engine::Scene&) { world.CreateGameObject("Nothing"); });
    w.LoadScene("Still");
    auto& player = w.System<monkey::Monkey>();
    player.Start(7);
    // Ends one second short of the limit, where no stick may be counted yet; the 20 seconds after
    // it go past the limit.
    h.StepSeconds(monkey::Monkey::kStickSeconds - 1);
    EXPECT_EQ(player.Figures().sticks, 0);
    h.StepSeconds(20);
    EXPECT_EQ(player.Figures().sticks, 1) << "one stretch without an answer is one stick";
    h.ExpectError("[Test] a fault");
    w.GetLog().Error("[Test] a fault");
    EXPECT_EQ(player.Figures().errors, 1);
    EXPECT_FALSE(player.Figures().Clean());
    // One finding for the stick and one for the logged error, in the order they happened. It is an
    // ASSERT because the next line indexes the list.
    ASSERT_EQ(player.Figures().findings.size(), 2u);
    EXPECT_NE(player.Figures().findings[0].find("stuck"), std::string::npos) << player.Figures().findings[0];
}

// The monkey's summary and the scene it leaves after `frames` frames of seed `seed` on the shipped game.
std::pair<std::string, std::string> Play(uint64_t seed, int frames) {
    testkit::TempDir dir;
    monkey::PrepareDataFolder(dir.Path(), 0);
    testkit::Harness h(engine::WorldOptions{.dataDir = dir.Path(), .assetRoot = content::DefaultAssetRoot()});
    content::RegisterContent(h.World());
    content::StartGame(h.World());
    auto& player = h.World().System<monkey::Monkey>();
    player.Start(seed);
    h.Step(frames);
    EXPECT_TRUE(player.Figures().Clean()) << player.Summary();
    // A monkey that did nothing would also end clean, so the run must show more than 10 actions.
    EXPECT_GT(player.Figures().actions, 10) << player.Summary();
    return {player.Summary(), engine::Snapshot::Text(h.World())};
}

TEST(Monkey, TheSameSeedPlaysTheSameRunAndAnotherSeedAnotherOne) {
    // Holds the summary and the scene text. An equal seed must match in both; for another seed the
    // scene text alone has to differ.
    const auto first = Play(11, 900);
    EXPECT_EQ(Play(11, 900), first);
    EXPECT_NE(Play(12, 900).second, first.second);
}

}  // namespace
