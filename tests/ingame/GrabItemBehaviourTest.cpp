/*
 * Drives single grid items directly, without the controller, and checks their states, animations,
 * merge rules and events frame by frame. Tests set an item's state themselves and then start a
 * move, a hide or a popup, because the moves expect the caller to have chosen the state
 * beforehand. Time passes only when the harness steps, so the frame before an animation ends and
 * the frame on which it ends can be told apart. A finished return makes the item Stable again,
 * whereas a finished merge or rescue is published to subscribers and leaves the next step to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "ingame/CameraHitRay.h"
#include "ingame/GrabItemBehaviour.h"
#include "rules/StagePlay.h"
#include "tests/ingame/GridFixture.h"

namespace {

using ingame::eGrabItemState;
using ingame::GrabItemBehaviour;
using ingametest::GridScene;

constexpr int kFramesPerTenth = 6;  // 0.1 s at the harness's 1/60 s

// In canvas units relative to the anchor, the same measure as GetStayPosition, so the two can be
// compared without conversion.
glm::vec2 Anchored(const GrabItemBehaviour& item) {
    return item.GetGameObject().GetRectTransform()->AnchoredPosition();
}

bool ColliderOn(const GrabItemBehaviour& item) { return item.GetComponent<engine::BoxCollider>()->Enabled(); }

// A scene with Ships of grade 0 at (0, 0) and (1, 0), a Ship of grade 1 at (2, 0), settled after their spawn.
struct ItemScene : GridScene {
    ItemScene() {
        Place(0, 0, eMergeItemType::Ship, 0);
        Place(1, 0, eMergeItemType::Ship, 0);
        Place(2, 0, eMergeItemType::Ship, 1);
        // Outlasts the spawn growth of a fifth of a second, so that no test using this scene
        // starts with an item still changing its scale.
        h.StepSeconds(0.25);
    }
    // Picks the item up as the controller does and moves it by `offset` canvas units.
    GrabItemBehaviour& Drag(int x, int y, glm::vec2 offset = {0, 150}) {
        // Making the item the last sibling draws it above the others. The return has to undo this
        // as well as the offset, which is why tests look at the sibling index afterwards.
        GrabItemBehaviour& item = Item(x, y);
        item.SetState(eGrabItemState::Drag);
        item.GetTransform().SetAsLastSibling();
        auto* rect = item.GetGameObject().GetRectTransform();
        rect->SetAnchoredPosition(rect->AnchoredPosition() + offset);
        return item;
    }
};

TEST(GrabItemBehaviour, SpawnGrowsFromNothingToFullSizeInAFifthOfASecond) {
    GridScene s;
    GrabItemBehaviour& item = s.Place(1, 1, eMergeItemType::Ship, 0);
    EXPECT_EQ(item.GetTransform().LocalScale(), glm::vec3(0.0f));
    ASSERT_NE(item.itemImage->sprite, nullptr);
    EXPECT_EQ(item.itemImage->sprite->glyph, "⛵");
    // The picture is the item's own copy, not the configuration's.
    EXPECT_NE(item.itemImage->sprite, s.config->GetDataFromItemType(eMergeItemType::Ship)->gradeData[0].sprite);
    s.h.Step(kFramesPerTenth);
    // Halfway through, the size only has to lie strictly between nothing and full, which leaves
    // the shape of the curve open.
    const float half = item.GetTransform().LocalScale().x;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    s.h.Step(kFramesPerTenth);
    // The growth ends at a depth scale of 0, not 1, so comparing with a vector of ones would fail.
    EXPECT_EQ(item.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));
}

// Both kinds of return share their timing and their end and differ in the state shown on the way,
// so one body runs for both.
TEST(GrabItemBehaviour, ReturnMovesBackInAFifthOfASecondAndOnlyThenCanBeGrabbedAgain) {
    struct Case {
        bool isMergeBack;
        eGrabItemState during;
    } cases[] = {{true, eGrabItemState::MergeBack}, {false, eGrabItemState::ThrowBack}};
    for (const Case& c : cases) {
        ItemScene s;
        GrabItemBehaviour& item = s.Drag(0, 0);
        EXPECT_FALSE(item.CanGrab());
        EXPECT_FALSE(ColliderOn(item));
        // A depth of 5 stands for an item lifted towards the viewer. The return must flatten it to
        // 0 at once, before any frame is stepped.
        item.GetTransform().SetLocalPosition({0, 0, 5});
        item.BackToStayPosition(c.isMergeBack);
        EXPECT_EQ(item.GetState(), c.during);
        EXPECT_EQ(item.GetTransform().LocalPosition().z, 0.0f);
        // Eleven frames leave the item one short of the twelve that make a fifth of a second. The
        // single step after the checks completes the return.
        s.h.Step(2 * kFramesPerTenth - 1);
        EXPECT_EQ(item.GetState(), c.during);
        EXPECT_FALSE(item.CanGrab());
        EXPECT_FALSE(ColliderOn(item));
        s.h.Step();
        EXPECT_EQ(item.GetState(), eGrabItemState::Stable);
        EXPECT_TRUE(item.CanGrab());
        EXPECT_TRUE(ColliderOn(item));
        EXPECT_EQ(Anchored(item), item.GetStayPosition());
        // Drawn in its old place among the items again.
        EXPECT_EQ(item.GetTransform().GetSiblingIndex(), 0);
    }
}

TEST(GrabItemBehaviour, ColliderFollowsTheStateUnlessItMustStayOff) {
    ItemScene s;
    GrabItemBehaviour& item = s.Item(0, 0);
    EXPECT_TRUE(ColliderOn(item));
    item.SetState(eGrabItemState::Drag);
    EXPECT_FALSE(ColliderOn(item));
    // Setting the same state again tells nobody: the collider someone switched on stays on.
    item.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    item.SetState(eGrabItemState::Drag);
    EXPECT_TRUE(ColliderOn(item));
    item.SetState(eGrabItemState::Stable);
    EXPECT_TRUE(ColliderOn(item));

    GrabItemBehaviour& off = s.Item(1, 0);
    // The disable mode has to outlive both a new instantiation from the data and a full return to
    // Stable, each of which leaves an ordinary item with its collider on.
    off.AttachColliderDisableMode(true);
    off.InstantiateItemByData();
    EXPECT_FALSE(ColliderOn(off));
    off.SetState(eGrabItemState::Drag);
    off.BackToStayPosition(true);
    s.h.StepSeconds(0.25);
    EXPECT_EQ(off.GetState(), eGrabItemState::Stable);
    EXPECT_FALSE(ColliderOn(off));
}

TEST(GrabItemBehaviour, MergeMovePublishesOnceWhenItArrivesATenthOfASecondLater) {
    ItemScene s;
    GrabItemBehaviour& mover = s.Drag(0, 0);
    GrabItemBehaviour& goal = s.Item(1, 0);
    std::vector<GrabItemBehaviour::MergePair> heard;
    std::vector<int64_t> frames;
    auto merged = mover.OnFinishedMerge()->Subscribe([&](const GrabItemBehaviour::MergePair& p) {
        heard.push_back(p);
        frames.push_back(s.w.GetTime().FrameCount());
    });
    // Has to be asked before the states change: a merge needs a mover in Drag and a goal in
    // Stable, and the next two lines end both conditions.
    ASSERT_TRUE(goal.CanMerge(&mover));
    goal.SetState(eGrabItemState::MergeWait);
    mover.SetState(eGrabItemState::MergeMove);
    const int64_t start = s.w.GetTime().FrameCount();
    mover.MoveToMergePosition(goal);
    s.h.Step(kFramesPerTenth - 1);
    EXPECT_TRUE(heard.empty());
    // Runs 18 frames where one would do, so that a second publication would be caught. The
    // recorded frame number still shows that the arrival came exactly six frames after the start.
    s.h.Step(kFramesPerTenth * 3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, &mover);
    EXPECT_EQ(heard[0].second, &goal);
    EXPECT_EQ(frames[0] - start, kFramesPerTenth);
    EXPECT_EQ(Anchored(mover), Anchored(goal));
    // The moving item waits in MergeMove for the controller; it is never grabbable on its own again.
    EXPECT_EQ(mover.GetState(), eGrabItemState::MergeMove);
}

TEST(GrabItemBehaviour, RescueFlightEndsOverTheBalloonAfterAFifthOfASecond) {
    ItemScene s;
    GrabItemBehaviour& mover = s.Drag(2, 0);
    std::vector<GrabItemBehaviour::RescuePair> heard;
    auto rescued =
        mover.OnFinishedRescue()->Subscribe([&](const GrabItemBehaviour::RescuePair& p) { heard.push_back(p); });
    mover.SetState(eGrabItemState::MergeMove);
    mover.MoveToRescuePosition(*s.leftBalloon);
    // A rescue flight takes twelve frames, twice as long as a merge move, so nothing may be heard
    // after eleven.
    s.h.Step(2 * kFramesPerTenth - 1);
    EXPECT_TRUE(heard.empty());
    s.h.Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, &mover);
    EXPECT_EQ(heard[0].second, s.leftBalloon);
    // On the screen the item now covers the balloon.
    const glm::vec2 balloon = s.ScreenOfWorld(s.leftBalloon->GetTransform().Position());
    // The balloon is placed in the world and the item on a canvas, so their positions can be
    // compared only once both are screen points.
    const glm::vec2 item = s.ScreenOf(mover.GetGameObject());
    EXPECT_NEAR(item.x, balloon.x, 0.5f);
    EXPECT_NEAR(item.y, balloon.y, 0.5f);
    s.h.Step(10);
    EXPECT_EQ(heard.size(), 1u);
}

TEST(GrabItemBehaviour, DisposeStopsAReturnWhereItIs) {
    ItemScene s;
    GrabItemBehaviour& item = s.Drag(0, 0);
    item.BackToStayPosition(false);
    s.h.Step(kFramesPerTenth);
    const glm::vec2 midway = Anchored(item);
    // Makes sure the item really is between its two ends after six of twelve frames. Otherwise the
    // later check that it has not moved could pass on a return already finished.
    EXPECT_NE(midway, item.GetStayPosition());
    item.Dispose();
    s.h.StepSeconds(0.3);
    EXPECT_EQ(Anchored(item), midway);
    // Stable is set on arrival, so a return stopped halfway keeps its ThrowBack state. The item's
    // events end with it, and a new subscription throws.
    EXPECT_EQ(item.GetState(), eGrabItemState::ThrowBack);
    EXPECT_THROW(static_cast<void>(item.OnFinishedMerge()->Subscribe([](const GrabItemBehaviour::MergePair&) {})),
                 engine::ObjectDisposedError);
}

TEST(GrabItemBehaviour, CanMergeOnlyAnEqualDraggedItemIntoAStableOneBelowItsTopWithoutCheckMark) {
    struct Case {
        const char* name;
        int goalX;
        bool drag;
        eGrabItemState goalState;
        bool targetWaits;  // the stage has a target waiting for exactly the goal's item
        bool expected;
    } cases[] = {
        {"equal", 1, true, eGrabItemState::Stable, false, true},
        {"other grade", 2, true, eGrabItemState::Stable, false, false},
        {"itself", 0, true, eGrabItemState::Stable, false, false},
        {"mover not dragged", 1, false, eGrabItemState::Stable, false, false},
        {"goal not stable", 1, true, eGrabItemState::MergeBack, false, false},
        {"a target waits for the goal", 1, true, eGrabItemState::Stable, true, false},
    };
    for (const Case& c : cases) {
        ItemScene s;
        GrabItemBehaviour& mover = s.Item(0, 0);
        if (c.drag) mover.SetState(eGrabItemState::Drag);
        GrabItemBehaviour& goal = s.Item(c.goalX, 0);
        // In the "itself" case mover and goal are one object, and setting the goal to Stable would
        // undo the Drag just given to the mover. The refusal would then come from the wrong
        // reason.
        if (c.goalX != 0) goal.SetState(c.goalState);
        if (c.targetWaits) {
            // The rules decide: the goal's check mark picture alone is not what refuses the merge.
            auto play = std::make_shared<StagePlay>(s.config);
            // The target asks for exactly the goal's type and grade. Hiding the check mark
            // afterwards leaves the target as the sole ground for refusal.
            play->puzzle.targets = {{goal.AsPuzzleItem().type, goal.AsPuzzleItem().grade}};
            goal.AttachStagePlay(play);
            goal.SetActiveCheckMark(false);
        }
        EXPECT_EQ(goal.CanMerge(&mover), c.expected) << c.name;
        // CanRescue does not look at waiting targets: it is true for "equal" and also for "a
        // target waits for the goal", where CanMerge is false.
        EXPECT_EQ(goal.CanRescue(&mover), c.drag && c.goalX == 1 && c.goalState == eGrabItemState::Stable) << c.name;
    }
    ItemScene s;
    EXPECT_FALSE(s.Item(1, 0).CanMerge(nullptr));
    // Other type, and two items at the top grade.
    s.Place(0, 1, eMergeItemType::Dynamite, 0);
    // Grade 2 is the top of the three Ship grades 0 to 2, so this pair is equal in type and grade
    // and still has nothing to become.
    s.Place(1, 1, eMergeItemType::Ship, 2);
    s.Place(2, 1, eMergeItemType::Ship, 2);
    s.h.StepSeconds(0.25);
    s.Item(0, 0).SetState(eGrabItemState::Drag);
    EXPECT_FALSE(s.Item(0, 1).CanMerge(&s.Item(0, 0)));
    // Without Drag the mover would be refused for its state, and the check would say nothing about
    // the top grade.
    s.Item(1, 1).SetState(eGrabItemState::Drag);
    EXPECT_FALSE(s.Item(2, 1).CanMerge(&s.Item(1, 1)));
}

TEST(GrabItemBehaviour, UpgradeRisesOneGradeWithItsPictureAndNeverPastTheTop) {
    ItemScene s;
    GrabItemBehaviour& item = s.Item(1, 0);
    item.TryUpgrade();
    EXPECT_EQ(item.GetLayoutData()->grade, 1);
    EXPECT_EQ(item.itemImage->sprite->glyph, "🚤");
    EXPECT_EQ(item.GetTransform().LocalScale(), glm::vec3(0.0f));  // pops from nothing
    s.h.StepSeconds(0.2);
    EXPECT_EQ(item.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    item.TryUpgrade();
    EXPECT_EQ(item.GetLayoutData()->grade, 2);
    s.h.StepSeconds(0.2);
    // At the top grade nothing changes and nothing plays.
    item.TryUpgrade();
    // The scale below is read right after the call: a refused upgrade must not restart the pop,
    // which would have set it to 0.
    EXPECT_EQ(item.GetLayoutData()->grade, 2);
    EXPECT_EQ(item.itemImage->sprite->glyph, "🚢");
    EXPECT_EQ(item.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    // The item's data is its own: the configuration's grades are untouched.
    EXPECT_EQ(s.Item(0, 0).GetLayoutData()->grade, 0);
}

TEST(GrabItemBehaviour, FailingFromTheTypesFailingGradeUp) {
    struct Case {
        eMergeItemType type;
        int grade;
        bool failing;
    } cases[] = {{eMergeItemType::Dynamite, 0, false},
                 {eMergeItemType::Dynamite, 1, true},
                 {eMergeItemType::Dynamite, 2, true},
                 {eMergeItemType::Ship, 2, false}};
    GridScene s;
    for (const Case& c : cases) {
        // Each case places its item into the same cell and reads it at once, as the answer depends
        // on type and grade and not on the growth animation.
        GrabItemBehaviour& item = s.Place(0, 0, c.type, c.grade);
        EXPECT_EQ(item.IsFailedSoonItem(), c.failing) << static_cast<int>(c.type) << " " << c.grade;
    }
    EXPECT_FALSE(s.Item(1, 1).IsFailedSoonItem());
}

TEST(GrabItemBehaviour, EmptyCellsAndCheckMarks) {
    ItemScene s;
    GrabItemBehaviour& never = s.Item(1, 1);
    EXPECT_TRUE(never.IsEmptyGrid());
    never.SetActiveCheckMark(true);  // no item: ignored
    EXPECT_FALSE(never.IsCheckMarkShown());
    // An empty cell describes its type as Undefined, but asking for just that type must not count
    // as a match.
    EXPECT_FALSE(never.CanCheckMark(eMergeItemType::Undefined, 0));

    GrabItemBehaviour& item = s.Item(2, 0);
    EXPECT_FALSE(item.IsCheckMarkShown());
    // Type and grade must both fit: Ship of grade 1 matches, while the same type at grade 0 or the
    // same grade of another type does not.
    EXPECT_TRUE(item.CanCheckMark(eMergeItemType::Ship, 1));
    EXPECT_FALSE(item.CanCheckMark(eMergeItemType::Ship, 0));
    EXPECT_FALSE(item.CanCheckMark(eMergeItemType::Dynamite, 1));
    item.SetActiveCheckMark(true);
    EXPECT_TRUE(item.IsCheckMarkShown());
    item.SetActiveCheckMark(false);
    EXPECT_FALSE(item.IsCheckMarkShown());
    EXPECT_FALSE(item.IsEmptyGrid());
    item.ToEmpty();
    EXPECT_TRUE(item.IsEmptyGrid());
}

TEST(GrabItemBehaviour, HideShrinksAwayAndDeactivatesWhilePopupPunchesFromFourFifths) {
    ItemScene s;
    GrabItemBehaviour& hidden = s.Item(0, 0);
    hidden.StartHideAnimation();
    s.h.Step(2 * kFramesPerTenth - 1);
    EXPECT_TRUE(hidden.GetGameObject().ActiveSelf());
    s.h.Step();
    EXPECT_FALSE(hidden.GetGameObject().ActiveSelf());
    EXPECT_EQ(hidden.GetTransform().LocalScale(), glm::vec3(0.0f));

    GrabItemBehaviour& popped = s.Item(1, 0);
    popped.Popup();
    // Popup sets the scale to 0.8 straight away, and the punch runs from there. It also ends there
    // and not at full size.
    EXPECT_EQ(popped.GetTransform().LocalScale(), glm::vec3(0.8f));
    // The punch swings about the start and dies away there.
    float furthest = 0;
    for (int i = 0; i < 4 * kFramesPerTenth - 1; ++i) {
        s.h.Step();
        furthest = std::max(furthest, std::abs(popped.GetTransform().LocalScale().x - 0.8f));
    }
    // More than 0.3 away from 0.8 means the scale went above 1.1 or below 0.5 at some frame. The
    // loop covers 23 of the 24 frames, and the last step brings the scale back to its start.
    EXPECT_GT(furthest, 0.3f);
    s.h.Step();
    EXPECT_NEAR(popped.GetTransform().LocalScale().x, 0.8f, 1e-4f);
}

TEST(GrabItemBehaviour, ALaterAnimationTakesOverFromAnEarlierOne) {
    GridScene s;
    // The stage is cleared while an item still grows in: it shrinks away and stays hidden.
    GrabItemBehaviour& growing = s.Place(0, 0, eMergeItemType::Ship, 0);
    s.h.Step(3);
    growing.StartHideAnimation();
    // Long enough for both the rest of the growth, nine frames, and the twelve of the shrinking. A
    // growth still running would bring the scale back up.
    s.h.StepSeconds(0.3);
    EXPECT_FALSE(growing.GetGameObject().ActiveSelf());
    EXPECT_EQ(growing.GetTransform().LocalScale(), glm::vec3(0.0f));
    // A second return replaces the first one: one move, one arrival.
    GrabItemBehaviour& item = s.Place(1, 0, eMergeItemType::Ship, 0);
    s.h.StepSeconds(0.25);
    item.SetState(eGrabItemState::Drag);
    item.BackToStayPosition(true);
    s.h.Step(3);
    item.BackToStayPosition(false);
    // When the first return would have ended, the second is still on its way.
    s.h.Step(2 * kFramesPerTenth - 3);
    // The first return began at frame 0 and would land at frame 12, the second began at frame 3
    // and lands at frame 15. At frame 12 the item must still be in ThrowBack, and three steps
    // later it is Stable.
    EXPECT_EQ(item.GetState(), eGrabItemState::ThrowBack);
    s.h.Step(3);
    EXPECT_EQ(item.GetState(), eGrabItemState::Stable);
    EXPECT_EQ(Anchored(item), item.GetStayPosition());
}

TEST(GrabItemBehaviour, WarpAndCloneKeepTheirOwnState) {
    ItemScene s;
    GrabItemBehaviour& item = s.Drag(0, 0, {40, 40});
    item.SetState(eGrabItemState::Stable);
    // Unlike a return, the warp needs no frames: position and drawing order are right as soon as
    // the call is over.
    item.WarpToStablePos();
    EXPECT_EQ(Anchored(item), item.GetStayPosition());
    EXPECT_EQ(item.GetTransform().GetSiblingIndex(), 0);

    item.SetState(eGrabItemState::Drag);
    auto& copy =
        *s.w.Instantiate(item.GetGameObject(), &s.gridRoot->GetTransform(), false).GetComponent<GrabItemBehaviour>();
    // The source was in Drag when it was copied, yet the copy starts out Stable. It takes over the
    // cell index and has layout data.
    EXPECT_EQ(copy.GetState(), eGrabItemState::Stable);
    EXPECT_EQ(copy.GetIndex(), item.GetIndex());
    ASSERT_NE(copy.GetLayoutData(), nullptr);
    int heard = 0;
    auto merged = item.OnFinishedMerge()->Subscribe([&](const GrabItemBehaviour::MergePair&) { ++heard; });
    copy.SetState(eGrabItemState::Drag);
    copy.MoveToMergePosition(s.Item(1, 0));
    // The copy's merge move takes a tenth of a second, so by now it has arrived. A subscriber of
    // the source must hear nothing, because the copy publishes on its own.
    s.h.StepSeconds(0.2);
    EXPECT_EQ(heard, 0);
}

TEST(GrabItemBehaviour, DescribesItsCellItemStateAndMarks) {
    ItemScene s;
    GrabItemBehaviour& item = s.Item(2, 0);
    item.SetActiveCheckMark(true);
    nlohmann::json fields = nlohmann::json::object();
    item.Describe(fields);
    // Grades count from 0 while maxGrade is the number of grades, so a Ship of grade 1 has one
    // upgrade left.
    EXPECT_EQ(fields, nlohmann::json::parse(R"({"cell":[2,0],"type":"Ship","grade":1,"maxGrade":3,"state":"Stable",
        "empty":false,"check":true,"canGrab":true})"));
    nlohmann::json empty = nlohmann::json::object();
    // This cell never had an item. Its state is still described as set, but the cell is null and
    // it cannot be grabbed.
    s.Item(0, 2).SetState(eGrabItemState::MergeBack);
    s.Item(0, 2).Describe(empty);
    EXPECT_EQ(empty["cell"], nullptr);
    EXPECT_EQ(empty["type"], "Undefined");
    EXPECT_EQ(empty["state"], "MergeBack");
    EXPECT_EQ(empty["empty"], true);
    EXPECT_EQ(empty["canGrab"], false);
}

}  // namespace
