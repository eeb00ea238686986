#pragma once
// The whole game started in a headless world on a fixture level design: two small level scenes, each with a
// main camera and a fixture in-game controller whose buttons stand for the level's panels (win, next, retry from
// the failure panel, retry and home from the pause menu). Tests press them at their screen rectangles.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "flow/FlowManagerBehaviour.h"
#include "ingame/InGameBehaviour.h"
#include "tests/testkit/Harness.h"

class LevelDesignData;
namespace ingame {
class BrinvaleController;
}  // namespace ingame

namespace chaintest {

inline const std::vector<std::string> kFixtureScenes = {"FixtureHarbour", "FixtureFire"};

// A level controller reduced to its outcomes. Each button publishes what the real panels publish.
class FixtureController : public engine::ComponentT<FixtureController, ingame::InGameBehaviour> {
public:
    engine::Ref<engine::Button> winButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> failRetryButton;
    engine::Ref<engine::Button> pauseRetryButton;
    engine::Ref<engine::Button> pauseHomeButton;
    // What the flow manager handed over before the first frame.
    bool hadUserDataAtStart = false;
    bool hadSoundManagerAtStart = false;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::CompositeDisposable _clicks;
};

std::shared_ptr<LevelDesignData> FixtureDesign(const std::vector<std::string>& sceneNames = kFixtureScenes);
// Registers one fixture level scene per name.
void RegisterFixtureLevels(engine::World& world, const std::vector<std::string>& sceneNames = kFixtureScenes);

class Chain {
public:
    // A data folder of its own unless one is given.
    explicit Chain(std::optional<std::filesystem::path> dataDir = std::nullopt,
                   std::shared_ptr<LevelDesignData> design = FixtureDesign());

    testkit::TempDir dir;
    std::filesystem::path dataDir;
    testkit::Harness h;
    engine::World& w;

    // The content, the fixture design and levels are in place; the system scene loads.
    void Start();
    flow::FlowManagerBehaviour& Manager() const;
    FixtureController* Controller() const;
    // The flow the manager holds now, by class name ("FlowInGame").
    std::string FlowName() const;
    // Taps the centre of a button's drawn rectangle, as a finger would.
    void Press(const engine::Button& button);
    void Press(const std::string& objectName);
    // The centre of a UI object's drawn rectangle on the screen.
    glm::vec2 ScreenCenter(const engine::GameObject& object) const;
    // The player JSON in the save file, read with the game's own codec.
    nlohmann::json SavedPlayer() const;
    std::vector<nlohmann::json> AnalyticsEvents() const;
    int LogCount(const std::string& fragment) const;
    engine::Camera* LevelMainCamera() const;
    engine::Camera* EffectCamera() const;
    // The snapshot fields of the first component of a class in the scene snapshot, null when there is none.
    nlohmann::json SnapshotFields(const std::string& className) const;
    // Steps until the manager's loaded scene is `scene` (at most `maxFrames`).
    bool StepUntilLoaded(const std::string& scene, int maxFrames = 120);
    // Steps until `done` holds, for at most `maxSeconds` of frames; whether it holds.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0);
};

// A chain played on the real level scene: the level's controller, its cells and rescue area on the screen, and
// waiting until the level takes gestures.
struct LevelChain : Chain {
    using Chain::Chain;

    ingame::BrinvaleController* Level() const;
    // Where a UI object of the level's world-space canvas shows on the screen.
    glm::vec2 World(const engine::GameObject& object) const;
    glm::vec2 Cell(int column, int row) const;
    glm::vec2 RescueArea() const;
    // The controller takes gestures and nothing covers the play area.
    bool Playable() const;
};

}  // namespace chaintest
