/*
 * Runs the shipped game for tests and plays it through pointer input. The constructor may write a
 * save first and then starts the game on it. Drags and taps are aimed at screen positions looked
 * up by cell or object name, and frames are stepped until Playable says the level takes input
 * again. WinLevel repeats solving and playing for each stage until the success panel opens. The
 * outcome is read back from snapshots, the save file and the analytics file.
 */
#include "tests/rewards/ShippedGame.h"

#include <fstream>
#include <stdexcept>

#include "common/DefineUserData.h"
#include "content/GameContent.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Snapshot.h"
#include "engine/UI.h"
#include "rules/StagePuzzle.h"
#include "services/AnalyticsClient.h"
#include "ui/SuccessResultUI.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace rewardtest {

// Starts from a new player and lets the given fields replace the defaults, so
// Player({{"gameLevel", 4}}) changes the level alone. SavedPlayer takes the "state" wrapper off
// again.
nlohmann::json Player(const nlohmann::json& fields) {
    nlohmann::json state = {{"name", "YOU"},   {"token", 0}, {"gameLevel", 0},    {"gameStage", 0},
                            {"playerRank", 0}, {"exp", 0},   {"migrationVer", 0}, {"tryLevelCount", 0}};
    for (const auto& [key, value] : fields.items()) state[key] = value;
    return {{"state", state}};
}

ShippedGame::ShippedGame(const std::optional<nlohmann::json>& player) {
    // The save has to be on disk before the game starts below. Without a player none is written,
    // and the game begins as it does for a new one.
    if (player) {
        const auto& settings = Define::SaveFileSettings::User();
        userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dir.Path() / settings.path,
                                settings.password);
        file.WriteString(Define::UserData::MustBeNotRename::JsonKey, player->dump());
    }
    // The fixed seed keeps runs repeatable.
    harness.emplace(engine::WorldOptions{.dataDir = dir.Path(), .assetRoot = content::ShippedAssetRoot(), .seed = 1});
    content::RegisterContent(w());
    content::StartGame(w());
}

// Null while no level is loaded. A retry or a new level brings another controller, so the pointer
// should be fetched anew and not kept across a load.
ingame::BrinvaleController* ShippedGame::Level() const {
    return harness->World().FindObjectOfType<ingame::BrinvaleController>();
}

bool ShippedGame::Playable() const {
    const ingame::BrinvaleController* c = Level();
    // The null test has to come first, as the other conditions read the controller.
    if (!c || c->OperationStep() != ingame::eOperationStep::Playing || !c->IsInteractable() || c->IsPause) return false;
    const glm::ivec2 size = c->GridSize();
    // One active item that is still moving or merging is enough to answer no. Inactive items are
    // ignored.
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            if (const ingame::GrabItemBehaviour* item = c->GridItem(i, j))
                if (item->GetGameObject().ActiveSelf() && item->GetState() != ingame::eGrabItemState::Stable)
                    return false;
    // A panel lying over the level would catch the drag, so the topmost object at the rescue area
    // has to be the touch surface itself.
    const engine::GameObject* under = harness->World().System<engine::Input>().RaycastUI(RescueArea());
    return under && under->Name() == "TouchSurface";
}

bool ShippedGame::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    // The limit counts 60 frames to a second, so 2.0 seconds allows 120 steps. A condition that
    // already holds costs no frame, and it is asked once more after the last step.
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60.0); ++frame) {
        if (done()) return true;
        h().Step();
    }
    return done();
}

// Needs a loaded level, and throws for a cell that is missing or off the screen, so that no input
// goes to a wrong place.
glm::vec2 ShippedGame::Cell(int column, int row) const {
    const auto* tile = Level()->CellBackground(column, row);
    if (!tile) throw std::logic_error("no cell " + std::to_string(column) + ", " + std::to_string(row));
    const auto rect = engine::Snapshot::ScreenRect(tile->GetGameObject());
    if (!rect) throw std::logic_error("the cell is off the screen");
    return rect->Center();
}

glm::vec2 ShippedGame::RescueArea() const { return ScreenCenter("RescueArea"); }

glm::vec2 ShippedGame::ScreenCenter(const std::string& objectName) const {
    const engine::GameObject* object = harness->World().Find(objectName);
    if (!object) throw std::logic_error("nothing named " + objectName);
    const auto rect = engine::Snapshot::ScreenRect(*object);
    if (!rect) throw std::logic_error(objectName + " is off the screen");
    return rect->Center();
}

void ShippedGame::Press(const std::string& objectName) { h().Tap(ScreenCenter(objectName)); }

void ShippedGame::Drag(glm::vec2 from, glm::vec2 to) {
    h().Drag(from, to, 8);
    // One frame lets the game act on the release. Asked straight away, Playable could still answer
    // for the state before the drop.
    h().Step();
    // A winning drag ends on the success panel, where the level is not playable, so either state
    // ends the wait. A time-out is not reported here.
    StepUntil([&] { return Playable() || SuccessPanelOpen(); });
}

std::vector<SolvedDrag> ShippedGame::Solution() const {
    engine::Resources& resources = harness->World().GetResources();
    const auto design = resources.Load<LevelDesignData>("LvData/LevelConfig");
    const auto items = resources.Load<ItemConfig>("InGame/ItemConfig");
    // Solved from the level's design and not from the items' present places, so the drags fit a
    // stage as it opens. A test that moves items has to put them back first.
    const StageSolution solved =
        SolveStage(StagePuzzle::FromDesign(*design, *items, Level()->LoopedLevel(), Level()->LoopedStage()));
    return solved.solution;
}

void ShippedGame::Play(const SolvedDrag& drag) {
    // A target of zero or more goes to the rescue area. A negative one is a merge, dropped on the
    // cell in `to`.
    Drag(Cell(drag.from.x, drag.from.y), drag.target >= 0 ? RescueArea() : Cell(drag.to.x, drag.to.y));
}

bool ShippedGame::WinLevel() {
    // Each round plays one stage. The bound of 8 ends the loop if the panel never opens, and the
    // result is then false.
    for (int stages = 0; stages < 8 && !SuccessPanelOpen(); ++stages) {
        if (!StepUntil([&] { return Playable(); })) return false;
        // The solution is worked out once, before the first drag, and not again while the grid
        // changes.
        for (const SolvedDrag& drag : Solution()) Play(drag);
        StepUntil([&] { return Playable() || SuccessPanelOpen(); });
    }
    return SuccessPanelOpen();
}

glm::ivec2 ShippedGame::EmptyCell() const {
    const glm::ivec2 size = Level()->GridSize();
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            if (const ingame::GrabItemBehaviour* item = Level()->GridItem(i, j); item && item->IsEmptyGrid())
                return {i, j};
    throw std::logic_error("the grid has no empty cell");
}

// Takes the first object that has the component, so it suits classes with one instance in the
// scene. If none has it, the result is null, which then fails the comparison in the test.
nlohmann::json ShippedGame::SnapshotFields(const std::string& className) const {
    const nlohmann::json snapshot = engine::Snapshot::Take(harness->World());
    for (const auto& object : snapshot["objects"])
        if (object["components"].contains(className)) return nlohmann::json(object["components"][className]);
    return nullptr;
}

// Opens the file afresh, so it sees what the game has written to disk and not what it still holds
// in memory.
nlohmann::json ShippedGame::SavedPlayer() const {
    const auto& settings = Define::SaveFileSettings::User();
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dir.Path() / settings.path,
                            settings.password);
    const auto read = file.ReadString(Define::UserData::MustBeNotRename::JsonKey);
    if (read.status != userdata::eSaveReadStatus::Ok) return nullptr;
    return nlohmann::json::parse(read.value)["state"];
}

std::vector<nlohmann::json> ShippedGame::AnalyticsEvents(const std::string& name) const {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir.Path() / services::AnalyticsClient::kFileName);
    // The file holds one JSON object to a line. If it does not exist, the loop does not run and
    // the list is empty.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) {
            nlohmann::json event = nlohmann::json::parse(line);
            if (event["event"] == name) events.push_back(std::move(event));
        }
    return events;
}

bool ShippedGame::SuccessPanelOpen() const {
    const ingame::BrinvaleController* c = Level();
    return c && c->successResultUI && c->successResultUI->GetGameObject().ActiveInHierarchy();
}

bool ShippedGame::SuccessNextReady() const {
    const ingame::BrinvaleController* c = Level();
    // The panel can be open before its button accepts a tap, so tests wait for this before
    // pressing it. SuccessPanelOpen comes first because it also rules out a null controller.
    return SuccessPanelOpen() && c->successResultUI->nextButton && c->successResultUI->nextButton->interactable;
}

}  // namespace rewardtest
