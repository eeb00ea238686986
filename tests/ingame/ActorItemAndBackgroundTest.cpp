/*
 * Tests three small in-game behaviours in a bare world, without loading a level. The shark action
 * is driven through its chain of attach, initialize, act and dispose, with a subscriber that hears
 * either completion or an error. The background is checked for handing out its anchors without
 * repetition, which requires cloning it once the anchors are set. The grid tile only has to
 * remember its cell and describe it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ingame/BackgroundBehaviour.h"
#include "ingame/ItemBackgroundGridBehaviour.h"
#include "ingame/SharkActorItemBehaviour.h"
#include "tests/testkit/Harness.h"

namespace {

using ingame::BackgroundBehaviour;
using ingame::SharkActorItemBehaviour;
using ingame::UseActorItemBehaviour;

// Collects what a subscriber heard: how often the action finished, and the text of the error if
// one arrived.
struct Outcome {
    int done = 0;
    std::string error;
};

// With both parts absent the target is the one reported, so the order of the two checks is part of
// the expected behaviour.
TEST(SharkActorItemBehaviour, ReportsAMissingTargetOrTemplateAsAnError) {
    struct Case {
        const char* name;
        bool target;
        bool templates;
        const char* error;
    } cases[] = {{"no target", false, true, "Target is null."},
                 {"no template", true, false, "Source prefab not attached."},
                 {"neither", false, false, "Target is null."}};
    for (const Case& c : cases) {
        // Each case gets a world of its own, so the object count taken below is not affected by
        // the case before.
        testkit::Harness h;
        engine::World& w = h.World();
        auto& shark = w.CreateGameObject("SharkController").AddComponent<SharkActorItemBehaviour>();
        if (c.templates) shark.sourcePrefabArray.emplace_back(w.CreateGameObject("SharkTemplate"));
        if (c.target) shark.AttachLinkTargetObject(&w.CreateGameObject("Victim"));
        Outcome outcome;
        // The failure reaches the caller through the error callback and not as an exception out of
        // DoAction. An exception_ptr can only be read by rethrowing it, and any type other than
        // invalid_argument would escape the handler.
        auto heard = shark.OnFinishedDetector()->Subscribe([&](UseActorItemBehaviour*) { ++outcome.done; },
                                                           [&](std::exception_ptr e) {
                                                               try {
                                                                   std::rethrow_exception(e);
                                                               } catch (const std::invalid_argument& ex) {
                                                                   outcome.error = ex.what();
                                                               }
                                                           });
        // Counted before the action, so a half-made shark left behind by a refused action would
        // show up as an extra object.
        const size_t objects = w.AllObjects().size();
        // The action returns itself even when it fails, so call chains keep working.
        EXPECT_EQ(&shark.DoAction(), &shark);
        EXPECT_EQ(outcome.done, 0) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
        EXPECT_EQ(shark.SharkObject(), nullptr) << c.name;
        EXPECT_EQ(w.AllObjects().size(), objects) << c.name;
    }
}

TEST(SharkActorItemBehaviour, BringsTheSharkOntoTheTargetAndTakesItAwayOnce) {
    testkit::Harness h;
    engine::World& w = h.World();
    auto& templ = w.CreateGameObject("SharkTemplate");
    templ.GetTransform().SetPosition({1, 2, 0});
    auto& victim = w.CreateGameObject("Victim");
    victim.GetTransform().SetPosition({5, 0, 0});
    auto& shark = w.CreateGameObject("SharkController").AddComponent<SharkActorItemBehaviour>();
    shark.sourcePrefabArray.emplace_back(templ);
    // Takes an index and answers whether a template exists there: with one template only 0 is
    // accepted.
    EXPECT_FALSE(shark.IsSafeSourcePrefabArraySize(-1));
    EXPECT_TRUE(shark.IsSafeSourcePrefabArraySize(0));
    EXPECT_FALSE(shark.IsSafeSourcePrefabArraySize(1));
    std::vector<UseActorItemBehaviour*> done;
    auto heard = shark.OnFinishedDetector()->Subscribe([&](UseActorItemBehaviour* a) { done.push_back(a); });
    shark.AttachLinkTargetObject(&victim).Initialize().DoAction();
    // No step has run since DoAction, so completion is announced during the call itself.
    ASSERT_EQ(done, std::vector<UseActorItemBehaviour*>{&shark});
    engine::GameObject* created = shark.SharkObject();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, &templ);
    EXPECT_EQ(created->GetTransform().Parent(), &victim.GetTransform());
    // The shark keeps the template's world position under its new parent. Had the position been
    // taken as local to the victim at (5, 0, 0), it would be (6, 2, 0).
    EXPECT_EQ(created->GetTransform().Position(), glm::vec3(1, 2, 0));
    shark.Dispose();
    // The second call has to be harmless, and the removal is checked after a step.
    shark.Dispose();
    h.Step();
    EXPECT_EQ(victim.GetTransform().ChildCount(), 0);
    EXPECT_EQ(shark.SharkObject(), nullptr);

    auto& empty = w.CreateGameObject("Empty").AddComponent<SharkActorItemBehaviour>();
    EXPECT_FALSE(empty.IsSafeSourcePrefabArraySize(0));
}

TEST(BackgroundBehaviour, HandsOutEveryAnchorOnceInAShuffledOrder) {
    testkit::Harness h;
    engine::World& w = h.World();
    auto& go = w.CreateGameObject("Background");
    auto& bg = go.AddComponent<BackgroundBehaviour>();
    for (int i = 0; i < 4; ++i) bg.rescueTargetAnchor.emplace_back(w.CreateGameObject("Anchor", &go.GetTransform()));
    // The order is drawn when the background is created, so a clone draws it with its anchors set.
    BackgroundBehaviour& copy = *w.Instantiate(go).GetComponent<BackgroundBehaviour>();
    std::vector<engine::GameObject*> handed;
    for (int i = 0; i < 4; ++i) handed.push_back(copy.GetTargetAnchorRandom(i));
    for (engine::GameObject* a : handed) {
        ASSERT_NE(a, nullptr);
        // The clone must hand out its own children; a reference still pointing at the original's
        // anchors would have the other parent.
        EXPECT_EQ(a->GetTransform().Parent(), &copy.GetTransform());
    }
    std::sort(handed.begin(), handed.end());
    // Sorting brings equal pointers together, so unique finds nothing to remove only if all are
    // different. Four different anchors out of four means none was left out.
    EXPECT_EQ(std::unique(handed.begin(), handed.end()), handed.end());
    // One past the last index gives null, for the shuffled as for the plain lookup; nothing wraps
    // around.
    EXPECT_EQ(copy.GetTargetAnchorRandom(4), nullptr);
    EXPECT_EQ(copy.GetTargetAnchor(-1), nullptr);
    EXPECT_EQ(copy.GetTargetAnchor(4), nullptr);
    EXPECT_EQ(copy.GetTargetAnchor(3)->GetTransform().Parent(), &copy.GetTransform());

    // The component is created with no anchors, so its order is empty and even index 0 has nothing
    // to give.
    auto& bare = w.CreateGameObject("Bare").AddComponent<BackgroundBehaviour>();
    EXPECT_TRUE(bare.RandomOrder().empty());
    EXPECT_EQ(bare.GetTargetAnchorRandom(0), nullptr);
}

TEST(ItemBackgroundGridBehaviour, KnowsItsCell) {
    testkit::Harness h;
    auto& tile = h.World().CreateUIObject("Tile").AddComponent<ingame::ItemBackgroundGridBehaviour>();
    tile.AttachIndex(2, 1).AttachStayWorldPosition({10, 20, 0});
    EXPECT_EQ(tile.Index(), glm::ivec2(2, 1));
    nlohmann::json fields = nlohmann::json::object();
    tile.Describe(fields);
    // The whole object is compared, so the attached stay position must not appear in the
    // description.
    EXPECT_EQ(fields, nlohmann::json::parse(R"({"cell":[2,1]})"));
}

}  // namespace
