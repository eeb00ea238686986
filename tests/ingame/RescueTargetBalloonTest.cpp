/*
 * Checks the balloon that shows a requested item: its spawn, its test of whether a dragged item
 * fits, its saved pop with the signal to the character, its hiding and its cloning. BalloonScene
 * prepares the left balloon through the chained attach calls and places three items around the
 * request, while the right balloon stays unspawned for comparison. The attach calls come before
 * InstantiateItemByData and the spawn animation, which build on the attached data. Tests then set
 * states by hand and read back scale, material and triggers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ingame/RescueTargetBalloon.h"
#include "tests/ingame/GridFixture.h"

namespace {

using ingame::eGrabItemState;
using ingame::GrabItemBehaviour;
using ingame::RescueTargetBalloon;
using ingametest::GridScene;

// Deliberately not 1 on x and y, so a balloon that springs back to unit scale instead of its
// authored one fails the comparisons.
constexpr glm::vec3 kAuthored{1.5f, 1.5f, 1.0f};

// The left balloon asks for a Ship of grade 1, set up as the controller does.
struct BalloonScene : GridScene {
    // The base scene is complete before the balloon reference binds to leftBalloon. The local
    // request is gone once this constructor returns, yet later calls still compare with it, so the
    // balloon needs its own copy.
    BalloonScene() {
        const LayoutData wanted(eMergeItemType::Ship, 1, 1);
        balloon.AttachLayoutDataWithClone(wanted)
            .AttachItemConfigSource(config)
            .AttachItemData(config->GetDataFromLayoutDataType(&wanted))
            .InstantiateItemByData()
            .StartSpawnAnimation();
        // Item 0 is the exact match; item 1 differs only in grade and item 2 only in type, so a
        // refusal points to one cause.
        Place(0, 0, eMergeItemType::Ship, 1);
        Place(1, 0, eMergeItemType::Ship, 0);
        Place(2, 0, eMergeItemType::Dynamite, 1);
        h.StepSeconds(0.25);
    }
    RescueTargetBalloon& balloon = *leftBalloon;
};

TEST(RescueTargetBalloon, StartsHiddenAndSpawnsToItsAuthoredScaleWithItsOwnMaterial) {
    BalloonScene s;
    // The other balloon was never spawned: it stays at scale 0 with its check hidden.
    EXPECT_EQ(s.rightBalloon->GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_FALSE(s.rightBalloon->clearCheckImage->ActiveSelf());
    EXPECT_EQ(s.balloon.GetTransform().LocalScale(), kAuthored);
    EXPECT_EQ(s.balloon.DefaultScale(), kAuthored);
    ASSERT_NE(s.balloon.itemImage->material, nullptr);
    EXPECT_EQ(s.balloon.itemImage->material->name, "🚤");
    // The balloon must show its own material instance, not the one in the item configuration, or
    // changes made for one balloon would reach others using that grade.
    EXPECT_NE(s.balloon.itemImage->material,
              s.config->GetDataFromItemType(eMergeItemType::Ship)->gradeData[1].targetMaterial);
    s.balloon.Dispose();
    EXPECT_EQ(s.balloon.itemImage->material, nullptr);
}

TEST(RescueTargetBalloon, CanRescueOnlyTheRequestedDraggedItemWhileWaiting) {
    struct Case {
        const char* name;
        int itemX;
        bool drag;
        eGrabItemState balloonState;
        bool expected;
    } cases[] = {
        {"requested", 0, true, eGrabItemState::Stable, true},
        {"other grade", 1, true, eGrabItemState::Stable, false},
        {"other type", 2, true, eGrabItemState::Stable, false},
        {"not dragged", 0, false, eGrabItemState::Stable, false},
        {"one already flying to it", 0, true, eGrabItemState::MergeWait, false},
        {"saved", 0, true, eGrabItemState::Rescue, false},
    };
    // A new scene per case keeps the drag and balloon states of one case out of the next.
    // Acceptance needs a matching type and grade, a dragged item and a balloon still in Stable.
    for (const Case& c : cases) {
        BalloonScene s;
        GrabItemBehaviour& item = s.Item(c.itemX, 0);
        if (c.drag) item.SetState(eGrabItemState::Drag);
        s.balloon.SetState(c.balloonState);
        EXPECT_EQ(s.balloon.CanRescue(&item), c.expected) << c.name;
    }
    BalloonScene s;
    EXPECT_FALSE(s.balloon.CanRescue(nullptr));
}

TEST(RescueTargetBalloon, SavedBalloonShowsItsCheckPopsFromFourFifthsAndSignalsTheCharacter) {
    BalloonScene s;
    EXPECT_FALSE(s.balloon.clearCheckImage->ActiveSelf());
    s.balloon.ShowClearCheck();
    s.balloon.SetState(eGrabItemState::Rescue);
    s.balloon.Popup();
    EXPECT_EQ(s.balloon.GetTransform().LocalScale(), kAuthored * 0.8f);
    s.balloon.TrySendSavedSignal();
    EXPECT_TRUE(s.balloon.clearCheckImage->ActiveSelf());
    ASSERT_EQ(s.character->TriggerHistory().size(), 1u);
    EXPECT_EQ(s.character->TriggerHistory()[0], engine::Animator::StringToHash("isSaved"));
    EXPECT_EQ(RescueTargetBalloon::IsSaved, engine::Animator::StringToHash("isSaved"));
    s.h.StepSeconds(0.45);
    // The pop ends at four fifths too: x is 1.5 * 0.8 = 1.2, not the authored 1.5, so a saved
    // balloon stays smaller.
    EXPECT_NEAR(s.balloon.GetTransform().LocalScale().x, kAuthored.x * 0.8f, 1e-4f);

    // Without an animator above it, the signal goes nowhere.
    auto& lone = s.w.CreateGameObject("Lone").AddComponent<RescueTargetBalloon>();
    EXPECT_NO_THROW(lone.TrySendSavedSignal());
    EXPECT_EQ(s.character->TriggerHistory().size(), 1u);
}

TEST(RescueTargetBalloon, HideShrinksAwayThenDeactivates) {
    BalloonScene s;
    s.balloon.StartHideAnimation();
    // Hiding takes 12 frames, 0.2 s at 60 a second: after 11 the object is still active, and the
    // twelfth switches it off.
    s.h.Step(11);
    EXPECT_TRUE(s.balloon.GetGameObject().ActiveSelf());
    s.h.Step();
    EXPECT_FALSE(s.balloon.GetGameObject().ActiveSelf());
}

TEST(RescueTargetBalloon, ACloneOfASpawnedCharacterKeepsTheAuthoredScale) {
    BalloonScene s;
    // With the live scale at 0, a clone that read its default scale from the transform would get 0
    // and stay invisible after spawning. The authored value has to travel with the copy, while the
    // request does not.
    s.rightBalloon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto& copy = s.w.Instantiate(s.character->GetGameObject());
    auto* balloon = copy.GetTransform().Find("BalloonRight")->GetGameObject().GetComponent<RescueTargetBalloon>();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->DefaultScale(), kAuthored);
    EXPECT_EQ(balloon->GetState(), eGrabItemState::Stable);
    EXPECT_EQ(balloon->GetLayoutData(), nullptr);
}

TEST(RescueTargetBalloon, DescribesTheRequestAndItsState) {
    BalloonScene s;
    s.balloon.SetState(eGrabItemState::MergeWait);
    nlohmann::json fields = nlohmann::json::object();
    s.balloon.Describe(fields);
    // Grades are zero-based here, so this Ship of grade 1 is the one that stage text writes as A2.
    EXPECT_EQ(fields, nlohmann::json::parse(R"({"type":"Ship","grade":1,"state":"MergeWait","left":true})"));
}

}  // namespace
