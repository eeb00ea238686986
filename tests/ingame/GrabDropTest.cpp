/*
 * Plays levels through pointer input and checks what a grab and a drop do to the items, cells,
 * sounds and check marks. A test builds a LevelFixture from layout and target texts, boots it,
 * drags between screen points and reads the item states right after the release. It then steps
 * time past the animation and reads the cells again, since a drop first puts its items into a
 * passing state and settles them later. The last test reads the controller's own description of a
 * level during a drag and after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ingame/LevelFixture.h"

namespace {

using ingame::eGrabItemState;
using ingametest::LevelFixture;

// Design level 1 (level 0 teaches with the finger and no check marks), one stage.
LevelFixture::Options OneStage(std::string layout, std::string targets) {
    // Tabs part the cells of a row and newlines the rows, and cells are addressed as (column,
    // row): "A1\tD1" puts A1 at (0, 0) and D1 at (1, 0). The first level is a filler, so that
    // gameLv 1 picks the one given here.
    LevelFixture::Options o;
    o.levels = {{{"A1\tA1", "A2"}}, {{std::move(layout), std::move(targets)}}};
    o.gameLv = 1;
    return o;
}

// The waits lie on both sides of the end of the timer: at 1/60 s a frame, 0.05 s is three frames
// and still too early, 0.1 s is six and enough. The press itself must grab, with no frame stepped
// after it.
TEST(Grabbing, OnlyATapAfterTheBootTimerTakesAnItem) {
    struct Case {
        double waitSeconds;
        bool grabbed;
    };
    for (const Case& c : {Case{0.0, false}, Case{0.05, false}, Case{0.1, true}}) {
        LevelFixture f(OneStage("A1\tD1", "A3"));
        f.Start();
        f.h.StepSeconds(c.waitSeconds);
        f.h.PointerDown(f.CellScreen(0, 0));
        EXPECT_EQ(f.controller->GrabObject() != nullptr, c.grabbed) << "after " << c.waitSeconds << " s";
        EXPECT_EQ(f.Item(0, 0)->GetState() == eGrabItemState::Drag, c.grabbed);
    }
}

TEST(Merging, TwoEqualItemsBecomeOneOfTheNextGradeAndTheMoversCellTakesTheNextItem) {
    // The target A4 matches neither the A1 items nor the A2 they become, so no waiting character
    // refuses the merge.
    LevelFixture f(OneStage("A1\tA1\tD1\n\t\t\n\t\t", "A4"));
    f.Boot();
    f.DragCell(0, 0, f.CellScreen(1, 0));
    // The release alone decides the merge: both items have left Stable and the controller holds
    // nothing, while the upgrade comes when the mover arrives.
    EXPECT_EQ(f.Item(0, 0)->GetState(), eGrabItemState::MergeMove);
    EXPECT_EQ(f.Item(1, 0)->GetState(), eGrabItemState::MergeWait);
    EXPECT_EQ(f.controller->GrabObject(), nullptr);
    // Covers the mover's flight of a tenth of a second and the fifth of a second in which the
    // upgraded item grows.
    f.h.StepSeconds(0.3);
    EXPECT_EQ(f.CellText(1, 0), "A2");
    EXPECT_EQ(f.Item(1, 0)->GetState(), eGrabItemState::Stable);
    EXPECT_EQ(f.CellText(0, 0), "");
    // The used-up mover still answers for its cell, but inactive and without text, until another
    // item is dropped there.
    EXPECT_FALSE(f.Item(0, 0)->GetGameObject().ActiveSelf());
    EXPECT_EQ(f.Sounds(), std::vector<std::string>{"Merged"});

    f.ClearSounds();
    f.DragCell(2, 0, f.CellScreen(0, 0));
    f.h.StepSeconds(0.3);
    EXPECT_EQ(f.CellText(0, 0), "D1") << "the emptied cell takes a moved item";
    EXPECT_EQ(f.Item(0, 0)->GetIndex(), glm::ivec2(0, 0));
    EXPECT_EQ(f.CellText(2, 0), "");
    EXPECT_TRUE(f.Sounds().empty()) << "a move into an empty cell is silent";
    EXPECT_EQ(f.Item(0, 0)->GetState(), eGrabItemState::Stable);
}

TEST(Moving, AnItemDroppedOnACellThatNeverHadAnItemMovesThereAndCanBeGrabbedThere) {
    LevelFixture f(OneStage("A1\t\n\tD1", "A3"));
    f.Boot();
    ingame::GrabItemBehaviour* moved = f.Item(0, 0);
    f.DragCell(0, 0, f.CellScreen(1, 0));
    f.h.StepSeconds(0.3);
    // The same object changes cells, so the pointer is compared and not just the text. The cell
    // left behind answers with an empty item, not with null.
    EXPECT_EQ(f.Item(1, 0), moved);
    EXPECT_EQ(f.CellText(1, 0), "A1");
    EXPECT_TRUE(f.Item(0, 0)->IsEmptyGrid());
    EXPECT_NEAR(
        moved->GetWorldPosition().x,
        engine::UIQueries::WorldPosition(*f.controller->CellBackground(1, 0)->GetGameObject().GetRectTransform()).x,
        1e-3);
    f.DragCell(1, 0, f.CellScreen(0, 0));
    f.h.StepSeconds(0.3);
    EXPECT_EQ(f.Item(0, 0), moved) << "and back again";
}

TEST(Dropping, EveryDropThatTakesNothingSendsTheItemBackWithItsSound) {
    struct Case {
        const char* name;
        std::string layout;
        std::string targets;
        // Where the item from cell (0, 0) is released: a cell, or the rescue area (-1, -1), or nowhere (-2, -2).
        glm::ivec2 to;
    };
    // Targets such as D3 match no item in their case, so the refusal comes from the reason in the
    // case's name and not from a check mark. The sixth and seventh cases release a pair that could
    // merge, but not over a cell.
    const std::vector<Case> cases = {
        {"own cell", "A1\tA1", "D3", {0, 0}},
        {"other type", "A1\tD1", "D3", {1, 0}},
        {"other grade", "A1\tA2", "D3", {1, 0}},
        {"both at the top grade", "A5\tA5", "D3", {1, 0}},
        {"onto an item a character waits for", "A2\tA2", "A2", {1, 0}},
        {"nowhere", "A1\tA1", "D3", {-2, -2}},
        {"rescue area, nobody asks for it", "A1\tA1", "D3", {-1, -1}},
        {"rescue area, a failing type below its failing grade", "S3\tA1", "A2", {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture f(OneStage(c.layout, c.targets));
        f.Boot();
        ingame::GrabItemBehaviour* item = f.Item(0, 0);
        const std::string before = f.CellText(0, 0);
        const glm::vec2 to = c.to.x >= 0    ? f.CellScreen(c.to.x, c.to.y)
                             : c.to.x == -1 ? f.RescueScreen()
                                            : f.NowhereScreen();
        f.Drag(f.CellScreen(0, 0), to);
        EXPECT_EQ(item->GetState(), eGrabItemState::MergeBack);
        EXPECT_EQ(f.Sounds(), std::vector<std::string>{"ThrowDontNeedItem"});
        // This press has to come before time is stepped, because the flight back takes a fifth of
        // a second and the item can be grabbed again after it. The release that follows ends the
        // press before the item lands.
        f.h.PointerDown(f.CellScreen(0, 0));
        EXPECT_EQ(f.controller->GrabObject(), nullptr) << "an item flying back cannot be grabbed";
        f.h.PointerUp(f.CellScreen(0, 0));
        f.h.StepSeconds(0.25);
        EXPECT_EQ(item->GetState(), eGrabItemState::Stable);
        EXPECT_EQ(f.Item(0, 0), item);
        EXPECT_EQ(f.CellText(0, 0), before);
        // The neighbour must be unchanged too. Its expected text is what follows the tab, "D1" for
        // "A1\tD1", which works because these layouts have one row of two cells.
        EXPECT_EQ(f.CellText(1, 0), c.layout.substr(c.layout.find('\t') + 1));
        EXPECT_NEAR(glm::distance(f.ScreenOf(item->GetWorldPosition()), f.CellScreen(0, 0)), 0.0f, 0.5f);
    }
}

TEST(CheckMarks, AnItemAWaitingCharacterWantsIsMarkedAndMergesAgainOnceThatCharacterIsRescued) {
    // D2 is a second target that nobody serves here, so a character is still waiting when the last
    // merge is tried. The D1 on the board has its type but not its grade and gets no mark.
    LevelFixture f(OneStage("A2\tA2\tA2\n\t\tD1", "A2\tD2"));
    f.Boot();
    for (int column = 0; column < 3; ++column) EXPECT_TRUE(f.Item(column, 0)->IsCheckMarkShown());
    EXPECT_FALSE(f.Item(2, 1)->IsCheckMarkShown());

    f.DragCell(0, 0, f.RescueScreen());
    f.h.StepSeconds(0.3);
    ASSERT_TRUE(f.Target(0, 0).rescued);
    EXPECT_FALSE(f.Item(1, 0)->IsCheckMarkShown());
    EXPECT_FALSE(f.Item(2, 0)->IsCheckMarkShown());

    // The same drop of A2 on A2 is refused while a character waits for A2. With that character
    // rescued it goes through and gives A3.
    f.DragCell(1, 0, f.CellScreen(2, 0));
    f.h.StepSeconds(0.3);
    EXPECT_EQ(f.CellText(2, 0), "A3");
}

TEST(Dragging, TheHeldItemFollowsTheFingerOverTheDragSurface) {
    LevelFixture f(OneStage("A1\tD1", "A3"));
    f.Boot();
    const glm::vec2 from = f.CellScreen(0, 0);
    // The point lies 200 pixels off the second cell's centre line, so an item that snapped to a
    // cell instead of following the finger would fail the distance check.
    const glm::vec2 to = f.CellScreen(1, 0) + glm::vec2(0.0f, 200.0f);
    f.h.PointerDown(from);
    f.h.PointerMove(to);
    f.h.Step();
    EXPECT_NEAR(glm::distance(f.ScreenOf(f.Item(0, 0)->GetWorldPosition()), to), 0.0f, 0.5f);
    EXPECT_EQ(f.controller->GrabObject(), f.Item(0, 0));
    f.h.PointerUp(to);
    EXPECT_EQ(f.controller->GrabObject(), nullptr);
}

}  // namespace

namespace {

TEST(Snapshot, TheControllerDescribesTheLevelAndTheHeldItem) {
    LevelFixture::Options o;
    // With three levels, game level 4 plays level 4 % 3 = 1, the only one with a layout. The
    // description therefore gives 1 as "level" and 4 as "gameLevel".
    o.levels = {{}, {{"A1\tA1", "A2"}}, {}};
    o.gameLv = 4;
    LevelFixture f(o);
    f.Boot();
    f.h.PointerDown(f.CellScreen(1, 0));
    nlohmann::json fields = nlohmann::json::object();
    f.controller->Describe(fields);
    EXPECT_EQ(fields, (nlohmann::json{{"level", 1},
                                      {"stage", 0},
                                      {"gameLevel", 4},
                                      {"gameStage", 0},
                                      {"step", "Playing"},
                                      {"phase", "Dragging"},
                                      {"paused", false},
                                      {"interactable", true},
                                      {"pause", false},
                                      {"canOpenPause", true},
                                      {"tutorialStep", -1},
                                      {"noWinLeft", false},
                                      {"refused", nullptr},
                                      {"grabbed", {1, 0}}}));
    // Released over its own cell the item still has to fly back, yet the controller lets go of it
    // at once: the fields are read again without stepping a frame.
    f.h.PointerUp(f.CellScreen(1, 0));
    fields = nlohmann::json::object();
    f.controller->Describe(fields);
    EXPECT_TRUE(fields["grabbed"].is_null());
    EXPECT_EQ(fields["phase"], "Playing");
}

}  // namespace
