#pragma once
// A small level scene built in the test, with its own item configuration and level design data, played through
// the headless harness: pointer events go to the screen positions of the objects found in the scene.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/UI.h"
#include "haptics/HapticRecorder.h"
#include "ingame/BrinvaleController.h"
#include "tests/testkit/Harness.h"
#include "ui/FailedResultUI.h"
#include "ui/OptionMenu.h"
#include "ui/SoundManager.h"
#include "ui/SuccessResultUI.h"
#include "userdata/User.h"

namespace ingametest {

// One stage in the stage text format: rows of tab-separated cells ("A1"), targets tab-separated.
struct StageSpec {
    std::string layout;
    std::string targets;
};
using LevelSpec = std::vector<StageSpec>;

// Items of the fixture: A = Ship (5 grades), D = DiverSuit (4), S = Shark (4, fails from grade 4 as written),
// R = BindSaw (2; grade 2 asks for a rope binding).
class LevelFixture {
public:
    struct Options {
        std::vector<LevelSpec> levels;
        int gameLv = 0;
        int gameStage = 0;
        int tryCount = 0;
        bool shark = false;
        bool backgrounds = true;
        // The grid canvas root's size.
        glm::vec2 gridSize{900.0f, 900.0f};
    };

    explicit LevelFixture(Options options);

    testkit::TempDir dataDir;
    testkit::Harness h;
    engine::World& w;
    std::shared_ptr<userdata::User> user = std::make_shared<userdata::User>();
    std::shared_ptr<haptics::HapticRecorder> haptics;

    ingame::BrinvaleController* controller = nullptr;
    engine::Camera* camera = nullptr;
    ui::SoundManager* sound = nullptr;
    engine::Button* pauseButton = nullptr;
    ui::OptionMenu* optionMenu = nullptr;
    ui::SuccessResultUI* success = nullptr;
    ui::FailedResultUI* failed = nullptr;
    engine::RectTransform* rescueArea = nullptr;
    engine::RectTransform* finger = nullptr;
    engine::RectTransform* centerAnchor = nullptr;
    engine::RectTransform* mergeAnchor = nullptr;
    engine::RectTransform* dropAnchor = nullptr;
    engine::CompositeDisposable subscriptions;

    // The manager's part: player data and sound manager attached, outcome streams recorded, one frame stepped
    // so that the start sequence has run.
    void Start();
    // Start, then past the boot timer.
    void Boot();

    // Screen positions of what the player touches, found from the scene.
    glm::vec2 CellScreen(int column, int row) const;
    glm::vec2 RescueScreen() const;
    // Over the drag surface but neither over the grid nor the rescue area.
    glm::vec2 NowhereScreen() const;
    glm::vec2 ScreenOf(const glm::vec3& world) const;
    glm::vec2 ButtonScreen(const engine::Button& button) const;

    // Steps frame by frame until `done` holds (at most `maxSeconds`); answers the seconds stepped.
    double StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0);
    // Down on `from`, a few moves, up on `to`.
    void Drag(glm::vec2 from, glm::vec2 to);
    void DragCell(int column, int row, glm::vec2 to) { Drag(CellScreen(column, row), to); }
    void Click(const engine::Button& button) { h.Tap(ButtonScreen(button)); }

    ingame::GrabItemBehaviour* Item(int column, int row) const { return controller->GridItem(column, row); }
    // "A1" for a Ship of grade 0, "" for an empty cell.
    std::string CellText(int column, int row) const;
    std::vector<std::string> Sounds() const;
    void ClearSounds();
    std::vector<std::string> AnalyticsLines() const;
    std::vector<haptics::eHapticType> Vibrations() const;
    const ingame::RescueTarget& Target(int stage, int index) const;

    std::vector<bool> retries;
    int successes = 0;
    std::vector<bool> homes;

private:
    void Build(engine::World& world);
    Options _options;
};

// Levels of `count` one-stage levels, each with one item and one target.
std::vector<LevelSpec> PlainLevels(int count, int stagesPerLevel = 1);

}  // namespace ingametest
