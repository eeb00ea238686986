/*
 * Boots the real game into each shipped level scene and checks that the scene carries what the
 * level controller needs, that every grid shape and character fits the screen, and that a rescue
 * and a loss play out visibly. SceneDesign builds a small level design that points at the scene
 * under test, and SceneGame writes a save file at the wanted level and stage before it starts a
 * Chain on the same folder. The tests then step frames until the level is playable and measure
 * screen rectangles or animator states. A last test runs the shipped design itself and compares
 * character positions with the camera's view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/DefineUserData.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "content/LevelThemes.h"
#include "engine/Animator.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Snapshot.h"
#include "engine/UI.h"
#include "haptics/HapticWrapperBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "ingame/SharkActorItemBehaviour.h"
#include "ingame/TutorialManager.h"
#include "tests/content/ChainFixture.h"
#include "ui/FailedResultUI.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

using chaintest::Chain;

// SceneDesign makes one position per stage from this count, but its small levels are written out
// by hand, so a change here needs a matching entry there.
constexpr int kStages = 4;

// One level in the scene under test, with a stage of every shape the levels use, each one that can be won: a 3 x 3
// stage with two characters (a sailboat for the first, and a dynamite stick that fails the level), a full 6 x 6
// grid with four characters, a tall 3 x 6 and a wide 6 x 3 grid.
std::shared_ptr<LevelDesignData> SceneDesign(const std::string& scene) {
    nlohmann::json positions = nlohmann::json::array();
    // Background and camera offsets have opposite signs: stage index 2 has its background at x 20
    // and its camera value at -20. The shipped level test below relies on the same convention when
    // it negates the camera offset.
    for (int s = 0; s < kStages; ++s)
        positions.push_back({{"backgroundOffset", {10.0 * s, 0.0, 0.0}},
                             {"cameraWorldPosition", {-10.0 * s, 0.0, 0.0}},
                             {"offsetPosition", {-0.3, 0.0, 0.0}}});
    // Builds layout text with tabs between cells and line feeds between rows, and no line feed
    // after the last row. A cell is S1 where row plus column divides by 3, else A1, so with three
    // columns the first row is S1 A1 A1 and the second is A1 A1 S1.
    auto grid = [](int columns, int rows) {
        std::string text;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) text += (c ? "\t" : "") + std::string((r + c) % 3 ? "A1" : "S1");
            if (r + 1 < rows) text += "\n";
        }
        return text;
    };
    // Each entry of targetItemText stands for one character, so "A2\tA3" gives the first stage
    // two. The rescue test depends on the first layout: it drags the A2 from cell (0, 0) to the
    // first character and the X2 from cell (1, 0) to the second, so moving either item breaks that
    // test.
    const nlohmann::json level = {{"largeLevelHeader",
                                   {{"itemTypeDefines",
                                     {{{"itemType", "Ship"}, {"settingChar", "A"}},
                                      {{"itemType", "Dynamite"}, {"settingChar", "X"}},
                                      {{"itemType", "Shark"}, {"settingChar", "S"}}}},
                                    {"lvPositionSettings",
                                     {{"buildingZeroOffset", {0.0, 0.0, 0.0}},
                                      {"buildingZeroRotation", {0.0, 0.0, 0.0}},
                                      {"characterMargin", {1.25, 0.0, 0.3}},
                                      {"characterOffset", {0.0, 0.0, 0.5}}}},
                                    {"sceneFileName", scene},
                                    {"sceneFileRef", scene},
                                    {"smallLvPositions", positions}}},
                                  {"smallLevels",
                                   {{{"layoutText", "A2\tX2\tA1\nA1\tA2\t\n\t\t"}, {"targetItemText", "A2\tA3"}},
                                    {{"layoutText", grid(6, 6)}, {"targetItemText", "A2\tA2\tA3\tA4"}},
                                    {{"layoutText", grid(3, 6)}, {"targetItemText", "A2\tA3"}},
                                    {{"layoutText", grid(6, 3)}, {"targetItemText", "A2\tA2\tA3"}}}}};
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", {level}}}));
}

// Returns the first theme whose scene has this name. A scene without a theme throws, so the test
// fails with the scene's name instead of going on with a wrong hasWater.
const content::LevelTheme& ThemeOf(const std::string& scene) {
    for (const auto& theme : content::LevelThemes())
        if (theme.sceneName == scene) return theme;
    throw std::logic_error("no theme plays in " + scene);
}

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> names;
    for (const auto& theme : content::LevelThemes()) names.push_back(theme.sceneName);
    return names;
}

// The game booted into the scene under test, resumed at one stage of the scene design.
struct SceneGame {
    // Declared before the chain, so it is destroyed after it: the folder is still there while the
    // game shuts down.
    testkit::TempDir dir;
    // Optional because the chain can only be built once the save file has been written, which
    // happens in the constructor body.
    std::optional<Chain> chain;

    SceneGame(const std::string& scene, int stage) : SceneGame(SceneDesign(scene), 0, stage) {}
    SceneGame(std::shared_ptr<LevelDesignData> design, int level, int stage) {
        const auto& settings = Define::SaveFileSettings::User();
        // The save goes through the game's own SaveFile with the game's own path and password
        // settings, so the game reads it like one it wrote itself.
        userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dir.Path() / settings.path,
                                settings.password);
        // Only gameLevel and gameStage vary; they decide where the game resumes. The other fields
        // are those of a new player.
        const nlohmann::json player = {{"state",
                                        {{"name", "YOU"},
                                         {"token", 0},
                                         {"gameLevel", level},
                                         {"gameStage", stage},
                                         {"playerRank", 0},
                                         {"exp", 0},
                                         {"migrationVer", 0},
                                         {"tryLevelCount", 0}}}};
        file.WriteString(Define::UserData::MustBeNotRename::JsonKey, player.dump());
        chain.emplace(dir.Path(), std::move(design));
        chain->Start();
    }
    engine::World& W() { return chain->w; }
    testkit::Harness& H() { return chain->h; }
    ingame::BrinvaleController* Controller() { return W().FindObjectOfType<ingame::BrinvaleController>(); }
    // The condition is checked before each frame and once more after the last, so one that already
    // holds costs no frame, and one that comes true on the final frame still counts. The limit is
    // in simulated seconds, not wall-clock time.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        for (int frame = 0; frame * testkit::Harness::kDelta < maxSeconds; ++frame) {
            if (done()) return true;
            H().Step();
        }
        return done();
    }
    std::optional<engine::Rect> Rect(const engine::GameObject& object) const {
        return engine::Snapshot::ScreenRect(object);
    }
    // Throws for an object that is off the screen, so that a gesture is not sent to a meaningless
    // point and the failure names the object.
    glm::vec2 Centre(const engine::GameObject& object) const {
        const auto rect = Rect(object);
        if (!rect) throw std::logic_error(object.Name() + " is not on the screen");
        return rect->Center();
    }
    glm::vec2 Cell(int column, int row) { return Centre(Controller()->CellBackground(column, row)->GetGameObject()); }
    glm::vec2 RescueArea() { return Centre(*W().Find("RescueArea")); }
    // The controller's state alone is not enough: a panel or fade can still lie over the play area
    // and take the touch. The ray at the centre of the rescue area must therefore hit
    // TouchSurface. The controller checks come first, so the rescue area is looked up only once a
    // level is playing.
    bool Playable() {
        const auto* c = Controller();
        if (!c || c->OperationStep() != ingame::eOperationStep::Playing || !c->IsInteractable() || c->IsPause)
            return false;
        const engine::GameObject* under = W().System<engine::Input>().RaycastUI(RescueArea());
        return under && under->Name() == "TouchSurface";
    }
};

// Allows half a pixel on each side for rounding: within an outer rectangle from x 0 to 1080, an
// inner one may reach from -0.5 to 1080.5.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// to 100 and another starting at x 100 count as apart.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Show(const engine::Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + "]";
}

// Finds the state a trigger leads to, whatever state the transition starts from. A transition
// whose target name is not among the animator's states is passed over, so a non-null result means
// the trigger leads to a state that exists. Null means there is none.
const engine::AnimatorState* StateAfter(const engine::Animator& animator, const char* trigger) {
    const int hash = engine::Animator::StringToHash(trigger);
    for (const auto& t : animator.transitions)
        if (t.triggerHash == hash)
            for (const auto& s : animator.states)
                if (s.name == t.toState) return &s;
    return nullptr;
}

class LevelScene : public testing::TestWithParam<std::string> {};

TEST_P(LevelScene, CarriesEverythingTheControllerNeeds) {
    SceneGame g(GetParam(), 0);
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); })) << GetParam() << " never became playable";
    ingame::BrinvaleController& c = *g.Controller();
    ASSERT_EQ(c.GetGameObject().GetScene()->Name(), GetParam());
    const engine::Layers& layers = engine::Layers::Of(g.W());

    const engine::Camera* camera = engine::Camera::Main(g.W());
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->GetGameObject().GetScene()->Name(), GetParam());

    // Each reference is reduced to a bool beside its name, so the loop below can report every
    // missing one in a single run. The shark's row compares two flags: a scene with water must
    // have the controller, and a scene without water must not.
    const std::pair<const char*, bool> references[] = {
        {"hapticWrapperBehaviour", bool(c.hapticWrapperBehaviour)},
        {"pauseButton", bool(c.pauseButton)},
        {"optionMenu", bool(c.optionMenu)},
        {"successResultUI", bool(c.successResultUI)},
        {"failedResultUI", bool(c.failedResultUI)},
        {"noWinLeftNotice", bool(c.noWinLeftNotice)},
        {"gridCanvasRoot", bool(c.gridCanvasRoot)},
        {"sourceGrid", bool(c.sourceGrid)},
        {"progress", bool(c.progress)},
        {"buildingRoot", bool(c.buildingRoot)},
        {"backgroundGridRoot", bool(c.backgroundGridRoot)},
        {"tutorialCenterAnchor", bool(c.tutorialCenterAnchor)},
        {"tutorialDropAnchor", bool(c.tutorialDropAnchor)},
        {"tutorialMergeAnchor", bool(c.tutorialMergeAnchor)},
        {"swipeGesture", bool(c.swipeGesture)},
        {"itemCanvas", bool(c.itemCanvas)},
        {"tutorialFinger", bool(c.tutorialFinger)},
        {"sharkController (where there is water)", bool(c.sharkController) == ThemeOf(GetParam()).hasWater},
    };
    for (const auto& [name, set] : references) EXPECT_TRUE(set) << name;

    // The templates, each on the layer its ray looks for.
    ASSERT_TRUE(c.sourceGrid);
    const engine::GameObject& item = c.sourceGrid->GetGameObject();
    // Layers are looked up by name on the running world, so the check follows whatever numbers the
    // game registered.
    EXPECT_EQ(item.Layer(), layers.NameToLayer("GrabItem"));
    for (const char* part : {"Tile", "ItemImage", "GradePips", "CheckMark"})
        EXPECT_NE(item.GetTransform().Find(part), nullptr) << "the grid item's " << part;
    ASSERT_EQ(c.itemBgSource.size(), 2u);
    for (const auto& tile : c.itemBgSource) {
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->GetGameObject().Layer(), layers.NameToLayer("ItemBackgroundGrid"));
    }
    const engine::GameObject* drag = g.W().Find("DragSurface");
    const engine::GameObject* rescue = g.W().Find("RescueArea");
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(rescue, nullptr);
    EXPECT_EQ(drag->Layer(), layers.NameToLayer("Ground"));
    EXPECT_EQ(rescue->Layer(), layers.NameToLayer("ThrowItem"));
    EXPECT_NE(drag->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(rescue->GetComponent<engine::BoxCollider>(), nullptr);
    // The player sees where to let an item go: marks drawn at the area's corners, all of it above the grid.
    const engine::Rect area = *g.Rect(*rescue);
    int marks = 0;
    // Fully transparent images do not count, since the player can't see them; a mark must also lie
    // within the area it outlines.
    for (const auto* image : rescue->GetComponentsInChildren<engine::Image>())
        if (image->color.a > 0.0f && Inside(*g.Rect(image->GetGameObject()), area)) ++marks;
    EXPECT_GE(marks, 4);
    const engine::Rect board = *g.Rect(*g.W().Find("GridBoard"));
    // Screen y grows upward, so the area's lower edge has to be at or above the board's upper
    // edge.
    EXPECT_GE(area.y, board.y + board.height);

    // Characters: an animator whose saved and failed triggers lead somewhere, a balloon each side, the bindings.
    ASSERT_GE(c.rescueActorSource.size(), 3u) << "people and animals to vary the stages";
    for (const auto& actor : c.rescueActorSource) {
        ASSERT_TRUE(actor);
        const std::string who = actor->GetGameObject().Name();
        EXPECT_NE(StateAfter(*actor, "isSaved"), nullptr) << who;
        EXPECT_NE(StateAfter(*actor, "isFailed"), nullptr) << who;
        int left = 0, right = 0;
        // Counting the two sides separately catches an actor that has two balloons on the same
        // side, which a total of two would let through.
        for (const auto* balloon : actor->GetGameObject().GetComponentsInChildren<ingame::RescueTargetBalloon>(true))
            (balloon->IsLeft() ? left : right) += 1;
        EXPECT_EQ(left, 1) << who;
        EXPECT_EQ(right, 1) << who;
        for (const char* binding : {"Options/Tape", "Options/Rope", "Options/Chain"}) {
            const engine::Transform* b = actor->GetTransform().Find(binding);
            ASSERT_NE(b, nullptr) << who << " " << binding;
            EXPECT_FALSE(b->GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true).empty())
                << who << " " << binding << " is drawn";
        }
    }

    // Backgrounds: room for the four characters a stage may hold, and a look for a lost stage.
    ASSERT_FALSE(c.backgroundSources.empty());
    for (const auto& bg : c.backgroundSources) {
        ASSERT_TRUE(bg);
        // Four is also the largest number of characters in the test design, in its 6 x 6 stage, so
        // a background with fewer anchors could not place them all.
        EXPECT_GE(bg->rescueTargetAnchor.size(), 4u);
        const auto* animator = bg->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_NE(StateAfter(*animator, "isFailed"), nullptr);
    }
    // One background per stage of the design, which the tests below rely on when they index
    // backgrounds and targets by stage.
    ASSERT_EQ(c.Backgrounds().size(), static_cast<size_t>(kStages));

    const auto* haptic = c.hapticWrapperBehaviour.Get();
    ASSERT_NE(haptic, nullptr);
    EXPECT_FLOAT_EQ(haptic->androidMinimumDelayMargin.Value(), 0.5f);

    const auto* tutorials = g.W().FindObjectOfType<ingame::TutorialManager>(true);
    ASSERT_NE(tutorials, nullptr);
    EXPECT_EQ(tutorials->GetGameObject().GetScene()->Name(), GetParam());
    // The overlays must be present but switched off; one left on in the scene would show before
    // any lesson asks for it.
    for (const auto& overlay :
         {tutorials->tap, tutorials->longTap, tutorials->eightSwipe, tutorials->swipeUp, tutorials->swipeDown}) {
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(overlay->ActiveSelf()) << overlay->Name() << " waits until it is asked for";
    }

    // The lesson's route points: the centre cell (1, 1) and the rescue area.
    const auto centre = g.Rect(c.tutorialCenterAnchor->GetGameObject());
    const auto drop = g.Rect(c.tutorialDropAnchor->GetGameObject());
    ASSERT_TRUE(centre && drop);
    // The finger is guided by these anchors, so they are compared with the real cell and area on
    // the screen; moving the board without them fails here.
    EXPECT_TRUE(Inside(*centre, *g.Rect(c.CellBackground(1, 1)->GetGameObject())));
    EXPECT_TRUE(Inside(*drop, *g.Rect(*rescue)));
}

// Every stage shape keeps its cells on the board and its characters, with their balloons apart, on the screen and
// in the rescue area.
TEST_P(LevelScene, EveryGridAndFourCharactersFitTheScreen) {
    for (int stage = 0; stage < kStages; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        // Every stage gets a fresh game resumed from its own save, so nothing from the previous
        // grid is left over and no stage has to be won to reach the next.
        SceneGame g(GetParam(), stage);
        ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
        g.H().StepSeconds(0.3);  // the balloons and items have grown in
        ingame::BrinvaleController& c = *g.Controller();
        // Confirms that the game resumed at the requested stage; otherwise the measurements below
        // would pass or fail for the wrong grid.
        ASSERT_EQ(c.LoopedStage(), stage);
        const engine::Rect screen{0.0f, 0.0f, 1080.0f, 1920.0f};
        const engine::Rect board = *g.Rect(*g.W().Find("GridBoard"));
        const engine::Rect rescue = *g.Rect(*g.W().Find("RescueArea"));
        EXPECT_TRUE(Inside(board, screen)) << Show(board);

        const glm::ivec2 size = c.GridSize();
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y) {
                const engine::Rect cell = *g.Rect(c.CellBackground(x, y)->GetGameObject());
                EXPECT_TRUE(Inside(cell, board)) << "cell " << x << ", " << y << " " << Show(cell);
            }
        // The cells in use fill the board up to its border: the grid is centred, not left at a corner.
        const engine::Rect first = *g.Rect(c.CellBackground(0, 0)->GetGameObject());
        const engine::Rect last = *g.Rect(c.CellBackground(size.x - 1, size.y - 1)->GetGameObject());
        // Compares the left gap with the right one, to within a pixel. With a board from x 100 to
        // 980, a first cell starting at 120 and a last cell ending at 960, both gaps are 20.
        EXPECT_NEAR(first.x - board.x, board.x + board.width - (last.x + last.width), 1.0f);
        // Row 0 is at the top, so the gap at the bottom comes from the last row and the gap at the
        // top from the first.
        EXPECT_NEAR(last.y - board.y, board.y + board.height - (first.y + first.height), 1.0f);

        std::vector<engine::Rect> balloons;
        for (const ingame::RescueTarget& target : c.RescueTargets()[static_cast<size_t>(stage)]) {
            const engine::Transform* body = target.animator->GetTransform().Find("Figure/Body");
            ASSERT_NE(body, nullptr);
            const auto picture = g.Rect(body->GetGameObject());
            ASSERT_TRUE(picture) << target.animator->GetGameObject().Name() << " is off the screen";
            EXPECT_TRUE(Inside(*picture, screen)) << Show(*picture);
            // Only the centre of the picture has to lie in the rescue area, so a tall figure may
            // reach past its edge, while the check above keeps the whole picture on the screen.
            EXPECT_TRUE(rescue.Contains(picture->Center())) << Show(*picture);
            ASSERT_TRUE(target.balloonBehaviour);
            const auto balloon = g.Rect(target.balloonBehaviour->GetGameObject());
            ASSERT_TRUE(balloon);
            EXPECT_TRUE(Inside(*balloon, screen)) << Show(*balloon);
            // Each balloon is compared with those collected before it, so every pair in the stage
            // is checked once.
            for (const engine::Rect& other : balloons) EXPECT_FALSE(Overlap(*balloon, other)) << Show(*balloon);
            balloons.push_back(*balloon);
        }
        EXPECT_EQ(balloons.size(), c.RescueTargets()[static_cast<size_t>(stage)].size());
    }
}

// The first character gets its sailboat and cheers, then leaves with its bindings gone; the dynamite dropped on the
// second loses the stage: the shark takes the character where there is water, elsewhere it cries under a changed
// sky, and the failure panel follows.
TEST_P(LevelScene, ARescueCheersAndLeavesAndAFailingDropShowsTheLoss) {
    SceneGame g(GetParam(), 0);
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    ingame::BrinvaleController& c = *g.Controller();
    g.H().StepSeconds(0.3);
    const std::vector<ingame::RescueTarget>& targets = c.RescueTargets()[0];
    ASSERT_EQ(targets.size(), 2u);
    // The animators and figures are fetched before any drag, so the checks below follow the same
    // two characters through the rescue and the loss.
    engine::Animator& saved = *targets[0].animator;
    engine::Animator& waiting = *targets[1].animator;
    engine::Transform& savedFigure = *saved.GetTransform().Find("Figure");
    engine::Transform& waitingFigure = *waiting.GetTransform().Find("Figure");

    g.H().Drag(g.Cell(0, 0), g.RescueArea(), 4);
    // The expected state is looked up through the trigger rather than written out, because the
    // state names may differ between actors.
    ASSERT_TRUE(g.StepUntil([&] { return saved.CurrentStateName() == StateAfter(saved, "isSaved")->name; }, 2.0));
    g.H().StepSeconds(0.3);
    EXPECT_GT(savedFigure.LocalPosition().y, 0.05f) << "it hops";
    g.H().StepSeconds(2.0);
    // The figure leaves by shrinking to nothing, so its scale is what shows that it has gone.
    EXPECT_NEAR(savedFigure.LocalScale().x, 0.0f, 1e-4f) << "it has left";
    EXPECT_FALSE(saved.GetTransform().Find("Options")->GetGameObject().ActiveSelf());
    // The rescue of the first character must leave the second one untouched, or the failing drop
    // below would not start from a waiting character.
    EXPECT_EQ(waiting.CurrentStateName(), "Idle");

    g.H().Drag(g.Cell(1, 0), g.RescueArea(), 4);
    g.H().StepSeconds(1.0);
    // The loss has two forms. With water, a shark item appears beneath the character in the
    // hierarchy and the character is switched off within four seconds. Without water, the
    // character stays, enters its failed state and keeps moving while the background shows its
    // Lost part.
    if (ThemeOf(GetParam()).hasWater) {
        EXPECT_NE(waiting.GetComponentInChildren<ingame::SharkActorItemBehaviour>(), nullptr) << "the shark came";
        EXPECT_TRUE(g.StepUntil([&] { return !waiting.GetGameObject().ActiveInHierarchy(); }, 4.0));
    } else {
        EXPECT_EQ(waiting.CurrentStateName(), StateAfter(waiting, "isFailed")->name);
        // Two positions a tenth of a second apart tell a running animation from a still pose that
        // merely differs from idle.
        const glm::vec3 before = waitingFigure.LocalPosition();
        g.H().StepSeconds(0.1);
        EXPECT_NE(waitingFigure.LocalPosition(), before) << "it trembles";
        const engine::Transform* lost = c.Backgrounds()[0]->GetTransform().Find("Lost");
        ASSERT_NE(lost, nullptr);
        EXPECT_TRUE(lost->GetGameObject().ActiveSelf());
    }
    // Both forms of the loss must end in the failure panel. The reference is tested before it is
    // used, as the condition runs again on every frame.
    EXPECT_TRUE(
        g.StepUntil([&] { return c.failedResultUI && c.failedResultUI->GetGameObject().ActiveInHierarchy(); }, 4.0));
}

// Runs each LevelScene test once per scene in the theme list, so a new theme is covered without a
// change here. The scene name becomes part of the test name, so it must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelScene, testing::ValuesIn(ShippedScenes()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

// The shipped levels place their characters where the camera looks at each of their stages: a stage offset that
// the background anchors already carry would put them a whole stage away.
TEST(ShippedLevels, EveryCharacterStandsInViewOfItsStage) {
    std::ifstream in(content::ShippedAssetRoot() / "LvData" / "LevelConfig.json");
    const auto shipped = std::make_shared<LevelDesignData>(LevelDesignData::FromJson(nlohmann::json::parse(in)));
    ASSERT_GT(shipped->GetLvLength(), 0);
    for (int level = 0; level < shipped->GetLvLength(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1) + " in " + shipped->GetSceneName(level).value_or(""));
        // One start per level is enough: although the game resumes at stage 0, RescueTargets
        // already holds the characters of all its stages.
        SceneGame g(shipped, level, 0);
        ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
        const engine::Camera& camera = *engine::Camera::Main(g.W());
        // An orthographic size is half the visible height, so the 1080 by 1920 screen scales it to
        // half the width: a size of 9.6 gives 5.4.
        const float halfWidth = camera.orthographicSize * 1080.0f / 1920.0f;
        const auto& stages = g.Controller()->RescueTargets();
        ASSERT_EQ(stages.size(), static_cast<size_t>(shipped->GetStageLength(level)));
        for (size_t s = 0; s < stages.size(); ++s) {
            // The camera offset is the negative of where the stage lies: an offset of -10 means
            // that the stage is centred on x 10.
            const float centre = -shipped->GetCameraOffsetPosition(level, static_cast<int>(s)).x;
            for (const ingame::RescueTarget& target : stages[s]) {
                const engine::Transform* body = target.animator->GetTransform().Find("Figure/Body");
                ASSERT_NE(body, nullptr);
                const float x = body->Position().x - centre;
                const float half = body->GetGameObject().GetComponent<engine::SpriteRenderer>()->size.x * 0.5f;
                // The character's outer edge counts, not only its middle. With a half width of
                // 5.4, a character 1.6 wide at x -4 reaches 4.8 and fits; one placed a stage of 10
                // too far reaches 10.8 and fails.
                EXPECT_LE(std::abs(x) + half, halfWidth) << "stage " << s + 1 << ": a character at x " << x;
            }
        }
    }
}

}  // namespace
