/*
 * Builds a complete playable level in code and offers helpers that act and look like a player. The
 * constructor turns the level specs into JSON, loads config and level data from it, registers
 * templates and loads the scene, whose builder creates the objects and wires them into the
 * controller. Start then hands over user and sound and subscribes to the outcomes, and Boot also
 * waits for the boot time to pass. The screen helpers turn cells, buttons and areas into points to
 * touch, while the remaining ones report cells, sounds, vibrations and analytics.
 */
#include "tests/ingame/LevelFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "common/PhysicsLayers.h"
#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "haptics/HapticWrapperBehaviour.h"
#include "ingame/BackgroundBehaviour.h"
#include "ingame/GrabItemBehaviour.h"
#include "ingame/ItemBackgroundGridBehaviour.h"
#include "ingame/ProgressStone.h"
#include "ingame/RescueTargetBalloon.h"
#include "ingame/SharkActorItemBehaviour.h"
#include "input/SwipeGesture.h"
#include "services/AnalyticsClient.h"

namespace ingametest {

namespace {

using nlohmann::json;

// Makes one grade entry per glyph. ropeGrade is the 0-based index of the one grade that gets the
// BindRope logic, and the default of -1 matches none. With {"🔪", "🪚"} and 1, the knife gets
// DontUse and the saw BindRope. The index is cast to int so that the comparison with -1 is a
// signed one.
json Grades(const std::vector<std::string>& glyphs, int ropeGrade = -1) {
    // An explicit array stays [] when nothing is added, where a default json value would be null.
    json out = json::array();
    for (size_t i = 0; i < glyphs.size(); ++i)
        out.push_back({{"sprite", glyphs[i]},
                       {"specificLogic", static_cast<int>(i) == ropeGrade ? "BindRope" : "DontUse"},
                       {"targetMaterial", {{"name", "Balloon" + std::to_string(i)}, {"mainTexture", glyphs[i]}}}});
    return out;
}

json ItemConfigJson() {
    const auto type = [](const char* name, json grades, bool failing, int failedMinGrade) {
        return json{{"dataName", name},
                    {"itemType", name},
                    {"gradeData", grades},
                    {"isFailedItem", failing},
                    {"failedMinGrade", static_cast<unsigned>(failedMinGrade)},
                    {"scale4X4", 1.0}};
    };
    // nlohmann::json reads a braced list of string-and-value pairs as an object and other lists as
    // arrays, so the outer braces make an object and configs becomes an array. Shark is the one
    // failing type, with a minimum grade of 3, the index of 🦈.
    return {{"fileVersion", 1},
            {"configs",
             {type("Ship", Grades({"🛶", "⛵", "🚤", "🛳", "🚢"}), false, 0),
              type("DiverSuit", Grades({"🩱", "🛟", "🥽", "🤿"}), false, 0),
              type("Shark", Grades({"🐟", "🐠", "🐡", "🦈"}), true, 3),
              type("BindSaw", Grades({"🔪", "🪚"}, 1), false, 0)}}};
}

// Each LevelSpec becomes one large level, and each of its stages adds one entry to both lists, so
// positions and stages always have equal length and share their index.
json LevelDesignJson(const std::vector<LevelSpec>& levels) {
    json out = {{"levels", json::array()}};
    for (const LevelSpec& level : levels) {
        json positions = json::array();
        json stages = json::array();
        for (size_t s = 0; s < level.size(); ++s) {
            // Stages are spread 10 units apart along x. For the third stage x is 20: its
            // background offset is +20, while the camera and the offset position are at -20.
            const double x = 10.0 * static_cast<double>(s);
            positions.push_back({{"backgroundOffset", {x, 0.0, 0.0}},
                                 {"cameraWorldPosition", {-x, 0.0, 0.0}},
                                 {"offsetPosition", {-x, 0.0, 0.0}}});
            stages.push_back({{"layoutText", level[s].layout}, {"targetItemText", level[s].targets}});
        }
        // These letters are how layout and target texts name the item types, and CellText prints
        // the same ones. A new type needs an entry here, in ItemConfigJson and in CellText.
        json header = {{"itemTypeDefines",
                        {{{"itemType", "Ship"}, {"settingChar", "A"}},
                         {{"itemType", "DiverSuit"}, {"settingChar", "D"}},
                         {{"itemType", "Shark"}, {"settingChar", "S"}},
                         {{"itemType", "BindSaw"}, {"settingChar", "R"}}}},
                       {"lvPositionSettings",
                        {{"buildingZeroOffset", {0.0, 0.0, 0.0}},
                         {"buildingZeroRotation", {0.0, 0.0, 0.0}},
                         {"characterMargin", {2.2, 0.0, 0.0}},
                         {"characterOffset", {0.0, 0.0, 0.5}}}},
                       {"sceneFileName", "FixtureLevel"},
                       {"sceneFileRef", "FixtureLevel"},
                       {"smallLvPositions", positions}};
        out["levels"].push_back({{"largeLevelHeader", header}, {"smallLevels", stages}});
    }
    return out;
}

// Both anchors are set to one point, so size is the element's real size and at is an offset from
// that point of the parent. The default is the parent's lower left corner; {0.5, 0.5} measures
// from its centre.
engine::RectTransform& Ui(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 at,
                          glm::vec2 size, glm::vec2 anchor = {0.0f, 0.0f}) {
    auto& go = world.CreateUIObject(name, &parent);
    auto* rect = go.GetRectTransform();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
    return *rect;
}

engine::Image& Picture(engine::RectTransform& rect, glm::vec4 color = glm::vec4(1.0f)) {
    auto& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.color = color;
    // Off by default so that decoration does not swallow touches. Callers that need a touchable
    // surface switch it on through the returned reference.
    image.raycastTarget = false;
    return image;
}

engine::Button& MakeButton(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 at) {
    auto& rect = Ui(world, name, parent, at, {200, 100});
    Picture(rect).raycastTarget = true;
    return rect.GetGameObject().AddComponent<engine::Button>();
}

engine::Text& MakeText(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 at) {
    return Ui(world, name, parent, at, {400, 80}).GetGameObject().AddComponent<engine::Text>();
}

std::shared_ptr<engine::AudioClip> Clip(std::string name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    // Silent but not empty: 441 zero samples.
    clip->samples.assign(441, 0.0f);
    return clip;
}

// The builders that use the root's RectTransform (grid item, cell tiles and stone) are registered
// with a final true; the world objects leave it out. Build fetches these templates by name, so a
// renamed path must change in both places.
void RegisterTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(
        "Fixture/GridItem",
        [](engine::GameObject& root) {
            engine::World& world = root.GetWorld();
            // The layer is looked up by name, which relies on the constructor having registered
            // the layers first.
            root.SetLayer(engine::Layers::Of(world).NameToLayer("GrabItem"));
            auto& item = root.AddComponent<ingame::GrabItemBehaviour>();
            item.itemImage = &Picture(*root.GetRectTransform());
            root.AddComponent<engine::BoxCollider>();
            // Anchored at {1, 1}, the mark stays on the item's upper right corner whatever size
            // the item is given.
            auto& check = Ui(world, "Check", root.GetTransform(), {0, 0}, {60, 60}, {1, 1});
            item.clearCheckImage = &Picture(check, {0.2f, 0.8f, 0.3f, 1.0f});
        },
        true);
    // The two tiles differ in name and tint alone. The index is captured by value, because the
    // builder may run after the loop has ended.
    for (int i = 0; i < 2; ++i)
        resources.RegisterTemplate(
            "Fixture/CellTile" + std::to_string(i),
            [i](engine::GameObject& root) {
                root.SetLayer(engine::Layers::Of(root.GetWorld()).NameToLayer("ItemBackgroundGrid"));
                root.AddComponent<ingame::ItemBackgroundGridBehaviour>();
                root.AddComponent<engine::BoxCollider>();
                Picture(*root.GetRectTransform(), i == 0 ? glm::vec4(0.8f, 0.9f, 1, 1) : glm::vec4(0.7f, 0.8f, 1, 1));
            },
            true);
    resources.RegisterTemplate("Fixture/Character", [](engine::GameObject& root) {
        engine::World& world = root.GetWorld();
        auto& animator = root.AddComponent<engine::Animator>();
        animator.states = {{"Idle", 1.0f, true, "", {}}, {"Saved", 1.0f, true, "", {}}, {"Failed", 1.0f, true, "", {}}};
        // Transitions are keyed by the hash of a parameter name and name their target state as
        // text, so the text must match an entry in states exactly.
        animator.transitions = {{engine::Animator::StringToHash("isSaved"), "Saved"},
                                {engine::Animator::StringToHash("isFailed"), "Failed"}};
        animator.defaultState = "Idle";
        root.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Emoji("🙋");
        // One pass for each side: the two balloons mirror each other at x = -0.8 and x = 0.8.
        for (bool left : {true, false}) {
            auto& balloonObject = world.CreateGameObject(left ? "BalloonLeft" : "BalloonRight", &root.GetTransform());
            balloonObject.GetTransform().SetLocalPosition({left ? -0.8f : 0.8f, 1.2f, 0.0f});
            auto& balloon = balloonObject.AddComponent<ingame::RescueTargetBalloon>();
            balloon.isLeft = left;
            balloon.itemImage = &balloonObject.AddComponent<engine::MeshRenderer>();
            auto& check = world.CreateGameObject("Check", &balloonObject.GetTransform());
            check.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Emoji("✅");
            balloon.clearCheckImage = check;
        }
        auto& options = world.CreateGameObject("Options", &root.GetTransform());
        for (const char* binding : {"Tape", "Rope", "Chain"}) world.CreateGameObject(binding, &options.GetTransform());
    });
    resources.RegisterTemplate("Fixture/Background", [](engine::GameObject& root) {
        root.AddComponent<ingame::BackgroundBehaviour>();
        auto& animator = root.AddComponent<engine::Animator>();
        animator.states = {{"Idle", 1.0f, true, "", {}}, {"Failed", 1.0f, true, "", {}}};
        animator.transitions = {{engine::Animator::StringToHash("isFailed"), "Failed"}};
        animator.defaultState = "Idle";
    });
    resources.RegisterTemplate("Fixture/Shark", [](engine::GameObject& root) {
        root.AddComponent<ingame::SharkActorItemBehaviour>();
        root.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Emoji("🦈");
    });
    resources.RegisterTemplate(
        "Fixture/Stone",
        [](engine::GameObject& root) {
            root.GetRectTransform()->SetSizeDelta({96, 96});
            Picture(*root.GetRectTransform());
            auto& mark = Ui(root.GetWorld(), "Complete", root.GetTransform(), {0, 0}, {60, 60}, {0.5f, 0.5f});
            Picture(mark);
            // The mark starts hidden, so a new stone shows as not completed.
            mark.GetGameObject().SetActive(false);
        },
        true);
}

}  // namespace

// Every stage is the same small puzzle: two ships of the first grade side by side, parted by a
// tab, and one ship of the second grade as the target. PlainLevels(2, 3) gives two levels of three
// such stages.
std::vector<LevelSpec> PlainLevels(int count, int stagesPerLevel) {
    std::vector<LevelSpec> levels;
    for (int i = 0; i < count; ++i) levels.push_back(LevelSpec(static_cast<size_t>(stagesPerLevel), {"A1\tA1", "A2"}));
    return levels;
}

// The data directory is read while h is being initialised, and w refers to the world inside h, so
// dataDir, h and w must be declared in that order.
LevelFixture::LevelFixture(Options options)
    : h(engine::WorldOptions{dataDir.Path(), {}, 1, 1080, 1920}), w(h.World()), _options(std::move(options)) {
    // Layers, config, level data and templates all come before LoadScene, because Build looks up
    // layers by name and loads templates.
    PhysicsLayers::Register(w);
    w.GetResources().Add<ItemConfig>("InGame/ItemConfig",
                                     std::make_shared<ItemConfig>(ItemConfig::FromJson(ItemConfigJson())));
    w.GetResources().Add<LevelDesignData>(
        "LvData/LevelConfig",
        std::make_shared<LevelDesignData>(LevelDesignData::FromJson(LevelDesignJson(_options.levels))));
    RegisterTemplates(w.GetResources());
    // Progress is written into the user here, but the controller gets that user only in Start.
    user->state.gameLevel = _options.gameLv;
    user->state.gameStage = _options.gameStage;
    user->state.tryLevelCount = _options.tryCount;
    // The builder captures this, so the fixture must not move while the scene can be loaded.
    w.RegisterScene("FixtureLevel", [this](engine::World& world, engine::Scene&) { Build(world); });
    w.LoadScene("FixtureLevel");
}

// Objects are made from the camera outwards: the controller comes last, because it is given
// pointers to nearly everything created before it.
void LevelFixture::Build(engine::World& world) {
    engine::Resources& resources = world.GetResources();

    auto& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetLocalPosition({0.0f, -2.0f, 10.0f});
    camera = &cameraObject.AddComponent<engine::Camera>();
    auto& wrapper = cameraObject.AddComponent<haptics::HapticWrapperBehaviour>();
    wrapper.shakeOnEditor = false;
    // Records vibrations in place of a real device, stamped with the world's clock. Vibrations
    // reads them back.
    haptics = std::make_shared<haptics::HapticRecorder>(world.GetTime());
    wrapper.AttachHapticDevice(haptics);

    auto& soundObject = world.CreateGameObject("Sound");
    sound = &soundObject.AddComponent<ui::SoundManager>();
    sound->seSource = &soundObject.AddComponent<engine::AudioSource>();
    // Adds one clip per sound type in enum order, so the index in seClips equals the enum value
    // and the clip's name tells a test which sound was played.
    for (int i = 0; i < ui::SoundManager::kSeTypeCount; ++i)
        sound->seClips.push_back(
            Clip(std::string(ui::SoundManager::SeTypeName(static_cast<ui::SoundManager::eSeType>(i)))));

    // The play canvas lies in front of the main camera: its elements are hit by the camera's rays.
    auto& playObject = world.CreateUIObject("PlayCanvas");
    auto& play = playObject.AddComponent<engine::Canvas>();
    play.renderMode = engine::eCanvasRenderMode::ScreenSpaceCamera;
    play.worldCamera = camera;
    // The canvas plane is 5 units from the camera, half of the camera's distance of 10 to the
    // plane z = 0.
    play.planeDistance = 5.0f;
    engine::Transform& canvas = playObject.GetTransform();

    // The zero size is only a placeholder, as Stretch makes the element fill the canvas. The
    // picture is fully transparent but still takes touches, which the swipe gesture on the same
    // object needs.
    auto& touch = Ui(world, "TouchSurface", canvas, {0, 0}, {0, 0});
    touch.Stretch();
    Picture(touch, glm::vec4(0.0f)).raycastTarget = true;
    auto& gesture = touch.GetGameObject().AddComponent<input::SwipeGesture>();

    auto& drag = Ui(world, "DragSurface", canvas, {0, 0}, {0, 0});
    drag.Stretch();
    drag.GetGameObject().SetLayer(engine::Layers::Of(world).NameToLayer("Ground"));
    // This surface has no image and is found by physics rays on the Ground layer. The collider's
    // size is written out as the full 1080 x 1920 canvas.
    drag.GetGameObject().AddComponent<engine::BoxCollider>().size = {1080, 1920, 10};

    rescueArea = &Ui(world, "RescueArea", canvas, {540, 1450}, {1080, 700});
    rescueArea->GetGameObject().SetLayer(engine::Layers::Of(world).NameToLayer("ThrowItem"));
    // The collider repeats the size of the rectangle above; change both together, or the area hit
    // by rays and the area on screen will differ.
    rescueArea->GetGameObject().AddComponent<engine::BoxCollider>().size = {1080, 700, 10};

    // Tiles, items and tutorial share one centre and one size, so a position inside one root means
    // the same place in the other two.
    const glm::vec2 gridCentre{540, 560};
    auto& tiles = Ui(world, "GridBackgroundRoot", canvas, gridCentre, _options.gridSize);
    auto& grid = Ui(world, "GridCanvasRoot", canvas, gridCentre, _options.gridSize);
    auto& tutorial = Ui(world, "TutorialRoot", canvas, gridCentre, _options.gridSize);
    centerAnchor = &Ui(world, "TutorialCenterAnchor", tutorial, {0, 0}, {10, 10}, {0.5f, 0.5f});
    mergeAnchor = &Ui(world, "TutorialMergeAnchor", tutorial, {-300, 0}, {10, 10}, {0.5f, 0.5f});
    // Measured from the tutorial root's centre at y = 560, an offset of 890 gives y = 1450, the
    // height at which the rescue area is placed.
    dropAnchor = &Ui(world, "TutorialDropAnchor", tutorial, {0, 890}, {10, 10}, {0.5f, 0.5f});
    finger = &Ui(world, "TutorialFinger", tutorial, {0, 0}, {120, 120}, {0.5f, 0.5f});
    Picture(*finger);

    auto& hudObject = world.CreateUIObject("HudCanvas");
    // Menus and results live on a canvas of their own with a sorting order of 10. Unlike the play
    // canvas, it is not tied to the camera.
    hudObject.AddComponent<engine::Canvas>().sortingOrder = 10;
    engine::Transform& hud = hudObject.GetTransform();

    auto& progressRect = Ui(world, "Progress", hud, {540, 1840}, {800, 120});
    progressRect.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& stones = Ui(world, "Stones", progressRect, {0, -30}, {10, 16}, {0.5f, 0.5f});
    auto& progress = progressRect.GetGameObject().AddComponent<ingame::ProgressStone>();
    progress.rootObject = &stones.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    progress.textLevel = &MakeText(world, "Caption", progressRect, {400, 90});
    progress.stoneSourceObj = resources.LoadTemplate("Fixture/Stone");

    pauseButton = &MakeButton(world, "PauseButton", hud, {980, 1840});
    auto& menuRect = Ui(world, "OptionMenu", hud, {0, 0}, {0, 0});
    menuRect.Stretch();
    // The backdrop takes touches over the whole screen while the menu is open. The result panels
    // below do the same.
    Picture(menuRect, {0, 0, 0, 0.5f}).raycastTarget = true;
    optionMenu = &menuRect.GetGameObject().AddComponent<ui::OptionMenu>();
    optionMenu->lvText = &MakeText(world, "Level", menuRect, {540, 1300});
    optionMenu->homeButton = &MakeButton(world, "HomeButton", menuRect, {340, 900});
    optionMenu->retryButton = &MakeButton(world, "RetryButton", menuRect, {740, 900});
    optionMenu->closeButton = &MakeButton(world, "CloseButton", menuRect, {540, 700});
    // Hidden only after its children exist and are linked. The two result panels follow the same
    // order, and all three wait inactive until they are needed.
    menuRect.GetGameObject().SetActive(false);

    auto& successRect = Ui(world, "SuccessResult", hud, {0, 0}, {0, 0});
    successRect.Stretch();
    Picture(successRect, {1, 1, 1, 0.9f}).raycastTarget = true;
    success = &successRect.GetGameObject().AddComponent<ui::SuccessResultUI>();
    success->levelText = &MakeText(world, "Level", successRect, {540, 1300});
    success->coinText = &MakeText(world, "Coins", successRect, {540, 1100});
    success->currentUserCoinText = &MakeText(world, "UserCoins", successRect, {540, 1000});
    success->nextButton = &MakeButton(world, "NextButton", successRect, {540, 600});
    successRect.GetGameObject().SetActive(false);

    auto& failedRect = Ui(world, "FailedResult", hud, {0, 0}, {0, 0});
    failedRect.Stretch();
    Picture(failedRect, {0.3f, 0, 0, 0.9f}).raycastTarget = true;
    failed = &failedRect.GetGameObject().AddComponent<ui::FailedResultUI>();
    failed->levelText = &MakeText(world, "Level", failedRect, {540, 1300});
    failed->retryButton = &MakeButton(world, "RetryButton", failedRect, {540, 700});
    failed->homeButton = &MakeButton(world, "HomeButton", failedRect, {540, 500});
    failedRect.GetGameObject().SetActive(false);

    auto& buildings = world.CreateGameObject("Buildings");
    auto& controllerObject = world.CreateGameObject("BrinvaleController");
    controller = &controllerObject.AddComponent<ingame::BrinvaleController>();
    controller->hapticWrapperBehaviour = &wrapper;
    controller->pauseButton = pauseButton;
    controller->optionMenu = optionMenu;
    controller->successResultUI = success;
    controller->failedResultUI = failed;
    controller->gridCanvasRoot = &grid;
    // The controller is given components of the template objects themselves, as sources, not items
    // that are part of the scene.
    controller->sourceGrid = resources.LoadTemplate("Fixture/GridItem")->GetComponent<ingame::GrabItemBehaviour>();
    controller->progress = &progress;
    // Without this option the controller keeps its default value for the shark. The backgrounds
    // below are optional in the same way.
    if (_options.shark)
        controller->sharkController =
            resources.LoadTemplate("Fixture/Shark")->GetComponent<ingame::SharkActorItemBehaviour>();
    controller->rescueActorSource = {resources.LoadTemplate("Fixture/Character")->GetComponent<engine::Animator>()};
    if (_options.backgrounds)
        controller->backgroundSources = {
            resources.LoadTemplate("Fixture/Background")->GetComponent<ingame::BackgroundBehaviour>()};
    controller->buildingRoot = &buildings.GetTransform();
    controller->backgroundGridRoot = &tiles.GetGameObject();
    // Two tile sources, differing in tint.
    controller->itemBgSource = {
        resources.LoadTemplate("Fixture/CellTile0")->GetComponent<ingame::ItemBackgroundGridBehaviour>(),
        resources.LoadTemplate("Fixture/CellTile1")->GetComponent<ingame::ItemBackgroundGridBehaviour>()};
    controller->tutorialCenterAnchor = centerAnchor;
    controller->tutorialDropAnchor = dropAnchor;
    controller->tutorialMergeAnchor = mergeAnchor;
    controller->swipeGesture = &gesture;
    controller->itemCanvas = &play;
    controller->tutorialFinger = finger;
}

// Call once, after the constructor. User, sound and subscriptions are all in place before the
// first frame runs, so an outcome raised in that frame is recorded too.
void LevelFixture::Start() {
    controller->AttachUserData(user);
    controller->AttachSoundManager(sound);
    subscriptions.Add(
        controller->RetryAsObservable()->Subscribe([this](bool byFailedDialog) { retries.push_back(byFailedDialog); }));
    subscriptions.Add(controller->SuccessCompletedAsObservable()->Subscribe([this] { ++successes; }));
    subscriptions.Add(
        controller->ReturnToHomeAsObservable()->Subscribe([this](bool value) { homes.push_back(value); }));
    h.Step();
}

// Runs the boot time plus one more frame, so the clock is past the end of booting and not just on
// it. Use Start instead to look at the boot phase itself.
void LevelFixture::Boot() {
    Start();
    h.StepSeconds(ingame::BrinvaleController::kBootSeconds);
    h.Step();
}

glm::vec2 LevelFixture::ScreenOf(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

glm::vec2 LevelFixture::CellScreen(int column, int row) const {
    // Measured from the background tile and not from the item, so the point stays on the cell
    // while its item is being dragged. The tile is dereferenced at once, so the cell must exist in
    // the controller's current grid.
    const ingame::ItemBackgroundGridBehaviour* tile = controller->CellBackground(column, row);
    return ScreenOf(engine::UIQueries::WorldPosition(*tile->GetGameObject().GetRectTransform()));
}

glm::vec2 LevelFixture::RescueScreen() const { return ScreenOf(engine::UIQueries::WorldPosition(*rescueArea)); }

glm::vec2 LevelFixture::NowhereScreen() const {
    // Halfway between the grid's bottom edge and the screen's.
    const glm::vec2 lowestCell = CellScreen(0, controller->GridSize().y - 1);
    // Keeps the x of the first column and takes a quarter of the height of the lowest row's
    // centre: a centre at y = 200 gives 50. The result lies below that centre, towards the bottom
    // of the screen.
    return {lowestCell.x, lowestCell.y * 0.25f};
}

// Scales from the 1080 x 1920 layout to the real screen. At the size set in the constructor both
// factors are 1, so a button centred on (980, 1840) is touched right there.
glm::vec2 LevelFixture::ButtonScreen(const engine::Button& button) const {
    const engine::Rect r = engine::UIQueries::ScreenRect(*button.GetGameObject().GetRectTransform());
    return r.Center() * glm::vec2(w.ScreenWidth() / 1080.0f, w.ScreenHeight() / 1920.0f);
}

// Returns the game time that was stepped. The condition is tested before the first step, so one
// that already holds returns 0 and runs no frame. A result below maxSeconds means that the
// condition was met; at or above it, the last frame may have met it or the time may have run out,
// so check the condition again. Time is the frame count multiplied by the frame length, which
// avoids adding up rounding errors.
double LevelFixture::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    int frames = 0;
    while (!done() && frames * testkit::Harness::kDelta < maxSeconds) {
        h.Step();
        ++frames;
    }
    return frames * testkit::Harness::kDelta;
}

void LevelFixture::Drag(glm::vec2 from, glm::vec2 to) { h.Drag(from, to, 3); }

// Writes a cell the way the layout texts do: the type's letter and the 1-based grade. A ship of
// stored grade 0 reads A1 and a shark of grade 3 reads S4. A missing item and an empty cell both
// give an empty string, and a type without a letter gives a question mark.
std::string LevelFixture::CellText(int column, int row) const {
    const ingame::GrabItemBehaviour* item = Item(column, row);
    if (!item || item->IsEmptyGrid()) return "";
    const LayoutData* data = item->GetLayoutData();
    const char letter = data->targetItem == eMergeItemType::Ship        ? 'A'
                        : data->targetItem == eMergeItemType::DiverSuit ? 'D'
                        : data->targetItem == eMergeItemType::Shark     ? 'S'
                        : data->targetItem == eMergeItemType::BindSaw   ? 'R'
                                                                        : '?';
    return std::string(1, letter) + std::to_string(data->grade + 1);
}

std::vector<std::string> LevelFixture::Sounds() const {
    std::vector<std::string> out;
    // Only the clip of each record is kept, in the order of the list. Call ClearSounds before an
    // action to see just the sounds that it causes.
    for (const engine::PlayedSound& s : w.System<engine::AudioOutput>().Played()) out.push_back(s.clip);
    return out;
}

void LevelFixture::ClearSounds() { w.System<engine::AudioOutput>().ClearPlayed(); }

// Reads the whole file again on each call, so the result holds what has been written to disk by
// then. If the file cannot be opened, the first getline fails and the list is empty.
std::vector<std::string> LevelFixture::AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(services::AnalyticsClient::Of(w).FilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<haptics::eHapticType> LevelFixture::Vibrations() const {
    std::vector<haptics::eHapticType> out;
    // Drops everything but the type, so tests compare the order of vibrations and not their
    // timing.
    for (const auto& played : haptics->Played()) out.push_back(played.type);
    return out;
}

const ingame::RescueTarget& LevelFixture::Target(int stage, int index) const {
    // Both indices count from 0. at() throws on a bad index, and a negative one is caught as well,
    // since the cast turns it into a huge number.
    return controller->RescueTargets().at(static_cast<size_t>(stage)).at(static_cast<size_t>(index));
}

}  // namespace ingametest
