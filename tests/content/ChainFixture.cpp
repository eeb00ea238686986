/*
 * Runs the game's flow from start-up in a headless world, with small level scenes whose buttons
 * raise the results a level would report. Chain's constructor registers the content, the fixture
 * scenes and the level design; Start then begins the game, and the flow helpers work once a flow
 * manager is loaded. Tests press buttons by screen position, step until a condition holds, and
 * read the outcome from the flow, the save file, the analytics file, the log or a snapshot.
 * LevelChain adds the positions and the readiness check needed to play a level run by
 * BrinvaleController.
 */
#include "tests/content/ChainFixture.h"

#include <fstream>
#include <sstream>

#include "common/DefineUserData.h"
#include "config/LargeLevelHeader.h"
#include "config/LargeLevels.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "content/SystemScene.h"
#include "engine/Input.h"
#include "engine/Snapshot.h"
#include "engine/UI.h"
#include "flow/FlowInGame.h"
#include "flow/InGameFlowBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "ingame/ForDesignersWorkLink.h"
#include "services/AnalyticsClient.h"
#include "ui/VfxManager.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace chaintest {

// Notes which dependencies were already set when Start ran, then wires the buttons. The button
// pointers must be filled in by then, as they are dereferenced without a check.
void FixtureController::Start() {
    hadUserDataAtStart = User != nullptr;
    hadSoundManagerAtStart = static_cast<bool>(_soundManager);
    _clicks.Add(winButton->OnClickAsObservable()->Subscribe([this] {
        // The level asks for its result through the in-game view, as the designer hook does.
        ingame::ForDesignersWorkLink::RequestShowResult(this);
        // The next button is built inactive, so it can be pressed only after a win.
        nextButton->GetGameObject().SetActive(true);
    }));
    _clicks.Add(nextButton->OnClickAsObservable()->Subscribe([this] {
        // The level goes up before success is announced, so a subscriber that reads the user data
        // finds the new level.
        User->GameLevelUp(1);
        OnSuccessCompletedSubject->OnNext(engine::Unit{});
    }));
    // The failure panel's retry: the failed attempt was counted when the failure was reported, as the level's
    // controller does.
    _clicks.Add(failRetryButton->OnClickAsObservable()->Subscribe([this] {
        User->SetLevelTryNum(User->GetLevelTryNum() + 1);
        ONRetryAsObservable->OnNext(true);
    }));
    // A retry from the pause menu sends false and leaves the try number alone here; the failure
    // panel's retry raises the number first and sends true.
    _clicks.Add(pauseRetryButton->OnClickAsObservable()->Subscribe([this] { ONRetryAsObservable->OnNext(false); }));
    _clicks.Add(
        pauseHomeButton->OnClickAsObservable()->Subscribe([this] { ONReturnToHomeAsObservable->OnNext(false); }));
}

// The click handlers capture this, so they are dropped before the base class tears down and cannot
// run on a destroyed controller.
void FixtureController::OnDestroy() {
    _clicks.Dispose();
    InGameBehaviour::OnDestroy();
}

// Makes one level per scene name, in the order given, with a default header. A name listed twice
// gives two levels that share a scene.
std::shared_ptr<LevelDesignData> FixtureDesign(const std::vector<std::string>& sceneNames) {
    auto design = std::make_shared<LevelDesignData>();
    std::vector<std::shared_ptr<LargeLevels>> levels;
    for (const std::string& name : sceneNames) {
        auto level = std::make_shared<LargeLevels>();
        level->SetLargeLevelHeader(std::make_shared<LargeLevelHeader>());
        level->SetSceneName(name);
        levels.push_back(level);
    }
    design->SetLevels(levels);
    return design;
}

namespace {

engine::Button& FixtureButton(engine::World& world, engine::Transform& canvas, const std::string& name, glm::vec2 at) {
    auto& go = world.CreateUIObject(name, &canvas);
    auto* rect = go.GetRectTransform();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta({240, 120});
    go.AddComponent<engine::Image>();
    return go.AddComponent<engine::Button>();
}

void BuildFixtureLevel(engine::World& world) {
    auto& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, 10});
    cameraObject.AddComponent<engine::Camera>();

    auto& canvas = world.CreateUIObject("LevelCanvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.GetRectTransform()->Stretch();
    engine::Transform& t = canvas.GetTransform();
    // The pointers below are assigned after AddComponent returns, which relies on Start running
    // later than that.
    auto& controller = world.CreateGameObject("Controller").AddComponent<FixtureController>();
    // Centres in one row are at least 340 units apart and a button is 240 wide, so a press at a
    // centre meets one fixture button only.
    controller.winButton = &FixtureButton(world, t, "WinButton", {200, 1700});
    controller.nextButton = &FixtureButton(world, t, "NextButton", {540, 960});
    controller.nextButton->GetGameObject().SetActive(false);
    controller.failRetryButton = &FixtureButton(world, t, "RetryButton", {540, 1700});
    controller.pauseRetryButton = &FixtureButton(world, t, "PauseRetryButton", {200, 300});
    controller.pauseHomeButton = &FixtureButton(world, t, "PauseHomeButton", {880, 300});
}

}  // namespace

// Registers builders only; a scene's objects are made when it is loaded. The scenes differ in name
// alone.
void RegisterFixtureLevels(engine::World& world, const std::vector<std::string>& sceneNames) {
    for (const std::string& name : sceneNames)
        world.RegisterScene(name, [](engine::World& w, engine::Scene&) { BuildFixtureLevel(w); });
}

// Passing a folder lets a chain go on from data that an earlier one saved; without it the chain
// uses its own temporary folder. h takes dataDir and w refers to h's world, so the class must
// declare dir, dataDir, h and w in that order.
Chain::Chain(std::optional<std::filesystem::path> folder, std::shared_ptr<LevelDesignData> design)
    : dataDir(folder ? *folder : dir.Path()),
      h(engine::WorldOptions{.dataDir = dataDir, .assetRoot = content::DefaultAssetRoot()}),
      w(h.World()) {
    content::RegisterContent(w);
    RegisterFixtureLevels(w);
    // Added under the path the game loads its level design from, and before Start, so the flow
    // plays this design.
    w.GetResources().Add<LevelDesignData>("LvData/LevelConfig", std::move(design));
}

// Kept apart from the constructor so that a test can prepare the world or the data folder first.
void Chain::Start() { content::StartGame(w); }

flow::FlowManagerBehaviour& Chain::Manager() const {
    auto* manager = w.FindObjectOfType<flow::FlowManagerBehaviour>();
    if (!manager) throw std::logic_error("no flow manager is loaded");
    return *manager;
}

FixtureController* Chain::Controller() const { return w.FindObjectOfType<FixtureController>(); }

// Empty when the manager has no current flow; it still throws when no manager is loaded.
std::string Chain::FlowName() const {
    const auto& flow = Manager().CurrentFlow();
    return flow ? flow->FlowName() : "";
}

glm::vec2 Chain::ScreenCenter(const engine::GameObject& object) const {
    const engine::RectTransform* rect = object.GetRectTransform();
    if (!rect) throw std::logic_error(object.Name() + " is not a UI object");
    // Canvas units are reference pixels, and the reference screen is the world's screen.
    return engine::UIQueries::ScreenRect(*rect).Center();
}

// Taps the position instead of clicking the button object, so whatever takes input at that point
// gets the tap.
void Chain::Press(const engine::Button& button) { h.Tap(ScreenCenter(button.GetGameObject())); }

void Chain::Press(const std::string& objectName) {
    engine::GameObject* object = w.Find(objectName);
    if (!object) throw std::logic_error("nothing named " + objectName + " is on screen");
    h.Tap(ScreenCenter(*object));
}

// Opens the save file anew, so it shows what has been written to disk and not what the game holds
// in memory. The result is JSON null when the read fails, for example before a first save.
nlohmann::json Chain::SavedPlayer() const {
    const auto& settings = Define::SaveFileSettings::User();
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path, settings.password);
    const auto read = file.ReadString(Define::UserData::MustBeNotRename::JsonKey);
    if (read.status != userdata::eSaveReadStatus::Ok) return nullptr;
    return nlohmann::json::parse(read.value);
}

// A missing file gives an empty list, while a line that is not valid JSON throws.
std::vector<nlohmann::json> Chain::AnalyticsEvents() const {
    std::vector<nlohmann::json> events;
    std::ifstream in(dataDir / services::AnalyticsClient::kFileName);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int Chain::LogCount(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : w.GetLog().Lines())
        if (line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

engine::Camera* Chain::LevelMainCamera() const { return engine::Camera::Main(w); }

engine::Camera* Chain::EffectCamera() const {
    auto* vfx = w.FindObjectOfType<ui::VfxManager>(true);
    return vfx ? vfx->GetEffectCamera() : nullptr;
}

// Takes a fresh snapshot and copies the fields of the first object that has the component, or
// returns JSON null when none has it.
nlohmann::json Chain::SnapshotFields(const std::string& className) const {
    const auto snapshot = engine::Snapshot::Take(w);
    for (const auto& object : snapshot["objects"])
        if (object["components"].contains(className)) return nlohmann::json(object["components"][className]);
    return nullptr;
}

// The limit is game time, not wall-clock time. With frames of 0.02 s and a limit of 0.05, it steps
// at 0, 0.02 and 0.04, then checks once more; a limit of 0 checks without stepping.
bool Chain::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int frame = 0; frame * testkit::Harness::kDelta < maxSeconds; ++frame) {
        if (done()) return true;
        h.Step();
    }
    return done();
}

// Returns at once when the scene is already the loaded one, so it cannot be used alone to wait for
// a reload of the same scene. Call it after Start, as Manager throws until a flow manager is
// loaded.
bool Chain::StepUntilLoaded(const std::string& scene, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        const auto& loaded = Manager().CurrentLoadedSceneName();
        if (loaded && *loaded == scene) return true;
        h.Step();
    }
    const auto& loaded = Manager().CurrentLoadedSceneName();
    return loaded && *loaded == scene;
}

ingame::BrinvaleController* LevelChain::Level() const { return w.FindObjectOfType<ingame::BrinvaleController>(); }

// Projects the element's world position through the main camera and drops the depth. The object
// must have a RectTransform and a main camera must exist.
glm::vec2 LevelChain::World(const engine::GameObject& object) const {
    return glm::vec2(
        engine::Camera::Main(w)->WorldToScreenPoint(engine::UIQueries::WorldPosition(*object.GetRectTransform())));
}

glm::vec2 LevelChain::Cell(int column, int row) const {
    return World(Level()->CellBackground(column, row)->GetGameObject());
}

glm::vec2 LevelChain::RescueArea() const { return World(*w.Find("RescueArea")); }

// Tests for the level first, so it can be polled while none is loaded. The level must be in its
// playing step, interactable and not paused.
bool LevelChain::Playable() const {
    const auto* c = Level();
    if (!c || c->OperationStep() != ingame::eOperationStep::Playing || !c->IsInteractable() || c->IsPause) return false;
    // The last check is what a finger would touch: a panel lying over the rescue area is hit
    // instead of TouchSurface, and the level does not count as playable.
    const engine::GameObject* under = w.System<engine::Input>().RaycastUI(RescueArea());
    return under && under->Name() == "TouchSurface";
}

}  // namespace chaintest
