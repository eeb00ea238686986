// How the grid answers the player's hand: a held item lifts, a merge pops with sparks, a dangerous item wears its
// warning, and the lesson's finger steps aside while the player touches.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/FingerMakesWay.h"
#include "content/ItemJuice.h"
#include "engine/Snapshot.h"
#include "engine/UI.h"
#include "tests/rewards/ShippedGame.h"

namespace {

using rewardtest::Player;
using rewardtest::ShippedGame;

// Gives null both for a cell without an item and for an item without the component, so callers
// assert on it before use.
const content::ItemJuice* JuiceAt(ShippedGame& g, glm::ivec2 cell) {
    const ingame::GrabItemBehaviour* item = g.Level()->GridItem(cell.x, cell.y);
    return item ? item->GetComponent<content::ItemJuice>() : nullptr;
}

// Reads one axis as the scale of the whole tile. The item must have a child named "Tile", since
// the result of Find is used directly.
float TileScale(const content::ItemJuice& juice) {
    return juice.GetGameObject().GetTransform().Find("Tile")->LocalScale().x;
}

TEST(ItemJuice, AHeldItemLiftsWithADeeperShadowAndSettlesWhenLetGo) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    // The solver's first drag starts on an item that can be picked up, which spares the test from
    // naming a cell of the level.
    const glm::ivec2 from = g.Solution().front().from;
    const content::ItemJuice* juice = JuiceAt(g, from);
    ASSERT_NE(juice, nullptr);
    // Taken before the press, because it is the reference both for the deeper shadow and for the
    // exact return at the end.
    const float restingShadow = juice->shadow->color.a;
    EXPECT_FLOAT_EQ(TileScale(*juice), 1.0f);

    const glm::vec2 at = g.Cell(from.x, from.y);
    g.h().PointerDown(at);
    // Ten small moves take the pointer 40 units away from where it went down, with the button
    // still held.
    for (int i = 1; i <= 10; ++i) g.h().PointerMove(at + glm::vec2(0.0f, -4.0f * static_cast<float>(i)));
    EXPECT_FLOAT_EQ(juice->Lift(), 1.0f);
    EXPECT_NEAR(TileScale(*juice), 1.0f + content::ItemJuice::kLiftGrowth, 1e-4);
    EXPECT_GT(juice->shadow->color.a, restingShadow * 1.5f);
    // Counting over all objects shows that the neighbours stay down. The component is looked up
    // with contains first, because reading a missing key of a const JSON object is undefined.
    int liftedInSnapshot = 0;
    const auto snapshot = engine::Snapshot::Take(g.w());
    for (const auto& object : snapshot["objects"])
        if (object["components"].contains("ItemJuice") && object["components"]["ItemJuice"]["lift"] == 1.0)
            ++liftedInSnapshot;
    EXPECT_EQ(liftedInSnapshot, 1);

    // Released where it was pressed, so the item returns to its own cell and no move is made.
    g.h().PointerUp(at);
    g.h().StepSeconds(0.5);
    EXPECT_FLOAT_EQ(juice->Lift(), 0.0f);
    EXPECT_FLOAT_EQ(TileScale(*juice), 1.0f);
    EXPECT_FLOAT_EQ(juice->shadow->color.a, restingShadow);
}

// The lesson's second stage opens with two canoes side by side, the left one to merge onto the centre one.
TEST(ItemJuice, AMergePopsTheItemItLandsOnWithSparksThatFade) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    // The first stage has to be won by this single drag, or the wait for stage 1 below runs out.
    g.Play(g.Solution().front());
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable() && g.Level()->LoopedStage() == 1; }));
    g.h().StepSeconds(3.0);  // the camera's pan to the second stage
    // Solved again because the earlier solution belonged to the first stage. A negative target
    // marks a merge onto the cell in `to`, while zero or more means a drag to the rescue area.
    const SolvedDrag merge = g.Solution().front();
    ASSERT_LT(merge.target, 0) << "the stage opens with a merge";
    const content::ItemJuice* goal = JuiceAt(g, merge.to);
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(goal->Popping());

    // The harness drags here instead of ShippedGame::Drag, which steps on until the level is
    // playable again and could run past the pop.
    g.h().Drag(g.Cell(merge.from.x, merge.from.y), g.Cell(merge.to.x, merge.to.y), 8);
    ASSERT_TRUE(g.StepUntil([&] { return goal->Popping(); }, 2.0));
    int sparksShown = 0;
    for (const auto& spark : goal->sparks) sparksShown += spark->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(sparksShown, static_cast<int>(goal->sparks.size()));
    EXPECT_NE(goal->sparks[0]->color, goal->sparks[1]->color) << "sparks in two of the item's colours";
    float peak = 1.0f;
    // The scale is read before each step, for at most 30 frames, or half a second at 60 frames a
    // second. If the pop lasts longer, the check for its end below fails.
    for (int i = 0; i < 30 && goal->Popping(); ++i) {
        peak = std::max(peak, TileScale(*goal));
        g.h().Step();
    }
    EXPECT_GT(peak, 1.1f) << "the pop overshoots";
    EXPECT_FALSE(goal->Popping());
    for (const auto& spark : goal->sparks) EXPECT_FALSE(spark->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(TileScale(*goal), 1.0f);
}

// The fifth level brings the shark, which fails the level when dropped on the characters.
TEST(ItemJuice, OnlyTheItemsThatFailTheLevelWearTheWarningMark) {
    // Saved levels count from 0, so 4 is the fifth level.
    ShippedGame g(Player({{"gameLevel", 4}}));
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    int dangerous = 0;
    const glm::ivec2 size = g.Level()->GridSize();
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j) {
            const ingame::GrabItemBehaviour* item = g.Level()->GridItem(i, j);
            if (!item || !item->GetGameObject().ActiveSelf()) continue;
            const content::ItemJuice* juice = item->GetComponent<content::ItemJuice>();
            ASSERT_NE(juice, nullptr);
            // An empty cell can hold an item object too, and its mark must be off. That is why the
            // empty check comes before the question whether the item fails the level.
            const bool fails = !item->IsEmptyGrid() && item->IsFailedSoonItem();
            EXPECT_EQ(juice->dangerMark->ActiveSelf(), fails) << "cell " << i << ", " << j;
            dangerous += fails ? 1 : 0;
        }
    // Without a dangerous item on the grid, the loop would pass even if no mark could ever be
    // shown.
    EXPECT_GE(dangerous, 1);
}

TEST(TutorialFinger, StepsAsideWhileThePlayerTouchesAndComesBackAfter) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    const auto* way = g.w().FindObjectOfType<content::FingerMakesWay>();
    ASSERT_NE(way, nullptr);
    ASSERT_TRUE(way->GetGameObject().ActiveInHierarchy()) << "the lesson shows its finger";
    EXPECT_TRUE(way->picture->Enabled());
    const glm::ivec2 from = g.Solution().front().from;
    const glm::vec2 at = g.Cell(from.x, from.y);
    g.h().PointerDown(at);
    g.h().PointerMove(at + glm::vec2(0.0f, -30.0f));
    // The picture is switched off while its object stays active, so the finger can come back
    // without the lesson showing it anew.
    EXPECT_FALSE(way->picture->Enabled()) << "no finger over the item in hand";
    EXPECT_EQ(g.SnapshotFields("FingerMakesWay")["madeWay"], true);
    g.h().PointerUp(at);
    g.h().StepSeconds(0.5);
    EXPECT_TRUE(way->picture->Enabled());
    EXPECT_TRUE(way->GetGameObject().ActiveInHierarchy());
}

}  // namespace
