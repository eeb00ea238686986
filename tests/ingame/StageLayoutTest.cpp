/*
 * Checks what a level looks like once it has been set up, and how the tutorial finger guides the
 * first lessons. The layout tests boot a level and compare cells, characters and backgrounds with
 * positions worked out by hand. The tutorial tests start at a chosen level and stage, then follow
 * the finger between its anchors while simulated time is stepped. Their expected distances depend
 * on one loop of a 1.0 s slide and a 0.8 s rest, so the steps inside a test add up and cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ingame/LevelFixture.h"

namespace {

using ingametest::LevelFixture;
using ingametest::LevelSpec;

// Both cell sides are the canvas sides divided by the row count, which leaves a gap on the right
// when there are fewer columns than rows. For 900 x 1200 with four rows a cell is 225 x 300: the
// first column centre is -450 + 112.5 = -337.5, and three columns fill 675 of the 900 units. With
// three rows and three columns the 900 x 900 grid is filled exactly.
TEST(StageLayout, CellsTakeTheCanvasProportionsAndANarrowGridLeansLeft) {
    struct Case {
        std::string layout;
        glm::vec2 canvas;
        std::vector<float> columnsX;
        std::vector<float> rowsY;
    };
    const std::vector<Case> cases = {
        {"A1\t\t\n\t\t\n\t\tA1", {900, 900}, {-300, 0, 300}, {300, 0, -300}},
        {"A1\t\t\n\t\t\n\t\t\n\t\tA1", {900, 1200}, {-337.5f, -112.5f, 112.5f}, {450, 150, -150, -450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        LevelFixture::Options o;
        o.levels = {{}, {{c.layout, "A2"}}};
        o.gameLv = 1;
        o.gridSize = c.canvas;
        LevelFixture f(o);
        f.Boot();
        // GridSize is (columns, rows). It is asserted first because the loops below use these
        // counts to address cells.
        ASSERT_EQ(f.controller->GridSize(), glm::ivec2(c.columnsX.size(), c.rowsY.size()));
        for (int i = 0; i < static_cast<int>(c.columnsX.size()); ++i)
            for (int j = 0; j < static_cast<int>(c.rowsY.size()); ++j) {
                const glm::vec3 rest = f.controller->CellRestPosition(i, j);
                EXPECT_FLOAT_EQ(rest.x, c.columnsX[static_cast<size_t>(i)]);
                EXPECT_FLOAT_EQ(rest.y, c.rowsY[static_cast<size_t>(j)]);
                const auto* tile = f.controller->CellBackground(i, j)->GetGameObject().GetRectTransform();
                EXPECT_EQ(tile->AnchoredPosition(), glm::vec2(rest));
                EXPECT_EQ(tile->SizeDelta(), c.canvas / static_cast<float>(c.rowsY.size()));
                EXPECT_EQ(f.controller->CellBackground(i, j)->Index(), glm::ivec2(i, j));
            }
        // The checkerboard: (0, 0) and (1, 1) use the first tile, (1, 0) and (0, 1) the second.
        const auto color = [&](int i, int j) {
            return f.controller->CellBackground(i, j)->GetComponent<engine::Image>()->color;
        };
        EXPECT_EQ(color(0, 0), color(1, 1));
        EXPECT_EQ(color(1, 0), color(0, 1));
        EXPECT_NE(color(0, 0), color(1, 0));
        // A cell without an item stands at scale zero and is never grabbed.
        EXPECT_EQ(f.Item(1, 0)->GetTransform().LocalScale(), glm::vec3(0.0f));
        // Presses the empty cell's place on the screen, so the check covers the grab path as well
        // as the zero scale.
        f.h.PointerDown(f.CellScreen(1, 0));
        EXPECT_EQ(f.controller->GrabObject(), nullptr);
    }
}

// Three characters are spread evenly about the stage centre, 2.2 units apart. The stage object's
// name counts from one, so stage index 0 is "Stage1".
TEST(StageLayout, CharactersStandMarginApartAroundTheStageAndNearTheLeftEdgeTalkToTheRight) {
    LevelFixture::Options o;
    o.levels = {{}, {{"A1\tA1", "A2\tA2\tA2"}}};
    o.gameLv = 1;
    LevelFixture f(o);
    f.Boot();
    const std::vector<float> xs = {-2.2f, 0.0f, 2.2f};
    for (int t = 0; t < 3; ++t) {
        const ingame::RescueTarget& target = f.Target(0, t);
        EXPECT_NEAR(target.animator->GetTransform().LocalPosition().x, xs[static_cast<size_t>(t)], 1e-4);
        EXPECT_EQ(target.animator->GetTransform().Parent()->GetGameObject().Name(), "Stage1");
        // The expected side is worked out from the camera: a viewport x below 0.2 counts as near
        // the left edge, and the balloon then must not be on the left.
        const bool nearLeftEdge = f.camera->WorldToViewportPoint(target.animator->GetTransform().Position()).x < 0.2f;
        EXPECT_EQ(target.balloonBehaviour->IsLeft(), !nearLeftEdge);
        EXPECT_TRUE(target.balloonBehaviour->GetGameObject().ActiveSelf());
    }
    // Makes sure that the near-edge case really occurs in this layout; the loop alone would also
    // pass if no character stood near the edge.
    EXPECT_FALSE(f.Target(0, 0).balloonBehaviour->IsLeft()) << "the leftmost character is near the edge";
}

// Three copies of one stage put the backgrounds at x = 0, 10 and 20, the same 10 units that the
// camera pans between stages.
TEST(StageLayout, EachStageGetsItsBackgroundAndItsCharactersBelongToTheLevelScene) {
    LevelFixture::Options o;
    o.levels = {{}, LevelSpec(3, {"A1\tA1", "A2"})};
    o.gameLv = 1;
    LevelFixture f(o);
    f.Boot();
    ASSERT_EQ(f.controller->Backgrounds().size(), 3u);
    for (int s = 0; s < 3; ++s)
        EXPECT_NEAR(f.controller->Backgrounds()[static_cast<size_t>(s)]->GetTransform().Position().x, 10.0f * s, 1e-4);
    engine::GameObject* root = f.w.Find("RescueTargetRoot");
    ASSERT_NE(root, nullptr);
    // The characters' root must share the controller's scene rather than end up in another loaded
    // one.
    EXPECT_EQ(root->GetScene(), f.controller->GetGameObject().GetScene());
}

// Step 1 is an active lesson and -1 means none. The level list has two entries, so gameLv 2 wraps
// round to design level 0 and shows its lesson again, while gameLv 1 shows none. Stage 2 is past
// the two taught stages.
TEST(Tutorial, TheFingerTeachesTheFirstTwoStagesOfDesignLevelZeroOnly) {
    struct Case {
        int gameLv;
        int gameStage;
        int step;
        bool finger;
        const char* to;
    };
    for (const Case& c : {Case{0, 0, 1, true, "drop"}, Case{0, 1, 1, true, "merge"}, Case{0, 2, -1, false, ""},
                          Case{1, 0, -1, false, ""}, Case{2, 1, 1, true, "merge"}}) {
        SCOPED_TRACE(std::to_string(c.gameLv) + "/" + std::to_string(c.gameStage));
        LevelFixture::Options o;
        o.levels = {LevelSpec(3, {"\t\t\nA1\tA1\t\n\t\t", "A2"}), LevelSpec(1, {"A1\tA1", "A2"})};
        o.gameLv = c.gameLv;
        o.gameStage = c.gameStage;
        LevelFixture f(o);
        f.Start();
        EXPECT_EQ(f.controller->TutorialStep(), c.step);
        EXPECT_EQ(f.finger->GetGameObject().ActiveSelf(), c.finger);
        if (!c.finger) continue;
        const glm::vec2 to =
            std::string(c.to) == "drop" ? f.dropAnchor->AnchoredPosition() : f.mergeAnchor->AnchoredPosition();
        // It jumps to the centre, slides for 1.0 s, rests 0.8 s and starts again.
        const glm::vec2 centre = f.centerAnchor->AnchoredPosition();
        // Two frames are about 0.03 s into the slide, where the easing has covered roughly 7% of
        // the route, hence the 10% limit.
        f.h.Step(2);
        const float route = glm::distance(to, centre);
        EXPECT_LT(glm::distance(f.finger->AnchoredPosition(), centre), 0.1f * route);
        // The curve 1 - (1 - t)^2 gives 0.75 at t = 0.5. The two frames already stepped push the
        // finger slightly further, which the 10% tolerance absorbs.
        f.h.StepSeconds(0.5);
        EXPECT_NEAR(glm::distance(f.finger->AnchoredPosition(), centre), glm::distance(to, centre) * 0.75f,
                    glm::distance(to, centre) * 0.1f)
            << "halfway in time, three quarters of the way with the default easing";
        // Brings the total to about 1.08 s, just past the end of the slide.
        f.h.StepSeconds(0.55);
        EXPECT_NEAR(glm::distance(f.finger->AnchoredPosition(), to), 0.0f, 1e-2);
        f.h.StepSeconds(0.7);
        EXPECT_NEAR(glm::distance(f.finger->AnchoredPosition(), to), 0.0f, 1e-2) << "it rests there";
        // The total goes from about 1.78 s to 1.88 s and so crosses the 1.8 s loop. The new slide
        // is then about 0.08 s old, with more than half the route still ahead.
        f.h.StepSeconds(0.1);
        EXPECT_GT(glm::distance(f.finger->AnchoredPosition(), to), 0.5f * route) << "and starts again";
    }
}

// The finger has to start where the merged item lies, which depends on the direction of the drag.
// Merging into column 1 leaves the item in the middle of the 3 x 3 grid, merging into column 0
// leaves it at the merge anchor.
TEST(Tutorial, AfterTheMergeLessonTheFingerPointsFromTheMergedItemToTheCharacter) {
    struct Case {
        int mover;
        int goal;
        bool fromCentre;
    };
    for (const Case& c : {Case{0, 1, true}, Case{1, 0, false}}) {
        LevelFixture::Options o;
        o.levels = {LevelSpec(2, {"\t\t\nA1\tA1\t\n\t\t", "A2"})};
        o.gameStage = 1;
        LevelFixture f(o);
        f.Boot();
        EXPECT_FALSE(f.Item(0, 1)->IsCheckMarkShown());
        f.DragCell(c.mover, 1, f.CellScreen(c.goal, 1));
        // Waits for the lesson to change instead of for a fixed time, so the finger positions
        // below are measured from the start of the new slide.
        f.StepUntil([&] { return f.controller->TutorialStep() == 2; });
        f.h.Step(2);
        ASSERT_EQ(f.CellText(c.goal, 1), "A2");
        EXPECT_TRUE(f.Item(c.goal, 1)->IsCheckMarkShown());
        const glm::vec2 from = c.fromCentre ? f.centerAnchor->AnchoredPosition() : f.mergeAnchor->AnchoredPosition();
        const glm::vec2 to = f.dropAnchor->AnchoredPosition();
        EXPECT_LT(glm::distance(f.finger->AnchoredPosition(), from), 0.1f * glm::distance(from, to));
        // 1.1 s falls in the rest after the 1.0 s slide, before the loop restarts at 1.8 s.
        f.h.StepSeconds(1.1);
        EXPECT_NEAR(glm::distance(f.finger->AnchoredPosition(), to), 0.0f, 1e-2);

        f.DragCell(c.goal, 1, f.RescueScreen());
        EXPECT_FALSE(f.finger->GetGameObject().ActiveSelf()) << "a rescue drop hides the finger";
    }
}

// The item in column 0 is a wanted A2 from the start, yet its mark is held back. Merging the two
// A1 items releases it and also marks the new A2 in column 2.
TEST(Tutorial, TheFirstLessonShowsNoCheckMarkUntilTheFirstMerge) {
    LevelFixture::Options o;
    o.levels = {LevelSpec(2, {"A2\tA1\tA1", "A2\tA3"})};
    LevelFixture f(o);
    f.Boot();
    EXPECT_FALSE(f.Item(0, 0)->IsCheckMarkShown());
    f.DragCell(1, 0, f.CellScreen(2, 0));
    f.h.StepSeconds(0.3);
    EXPECT_TRUE(f.Item(0, 0)->IsCheckMarkShown());
    EXPECT_TRUE(f.Item(2, 0)->IsCheckMarkShown());
    EXPECT_FALSE(f.finger->GetGameObject().ActiveSelf()) << "a merge on the first stage hides the finger";
}

}  // namespace
