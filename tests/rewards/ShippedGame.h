#pragma once
// The shipped game started headless from a given player, played as a player would: drags and taps at what the
// screen shows, a stage won by the level solver's shortest drags, buttons pressed at their drawn rectangles.
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ingame/BrinvaleController.h"
#include "rules/StageSolver.h"
#include "tests/testkit/Harness.h"

namespace rewardtest {

// The player record of a save, with the given fields over a new player's.
nlohmann::json Player(const nlohmann::json& fields = nlohmann::json::object());

class ShippedGame {
public:
    // Starts from a save holding `player` (a new player when none is given).
    explicit ShippedGame(const std::optional<nlohmann::json>& player = std::nullopt);

    testkit::TempDir dir;
    mutable std::optional<testkit::Harness> harness;
    testkit::Harness& h() { return *harness; }
    engine::World& w() { return harness->World(); }

    ingame::BrinvaleController* Level() const;
    // The level takes gestures, nothing covers it and every item on the grid is at rest.
    bool Playable() const;
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 20.0);
    glm::vec2 Cell(int column, int row) const;
    glm::vec2 RescueArea() const;
    glm::vec2 ScreenCenter(const std::string& objectName) const;
    void Press(const std::string& objectName);

    // One drag of a finger, then waits until the level is playable again (or a result panel is up).
    void Drag(glm::vec2 from, glm::vec2 to);
    // The shortest win of the stage in view from where it starts, as the solver finds it.
    std::vector<SolvedDrag> Solution() const;
    void Play(const SolvedDrag& drag);
    // Plays the stages left in the level by the solver until the success panel is up; false if it never is.
    bool WinLevel();
    // An empty cell of the grid in view.
    glm::ivec2 EmptyCell() const;

    nlohmann::json SnapshotFields(const std::string& className) const;
    nlohmann::json SavedPlayer() const;
    std::vector<nlohmann::json> AnalyticsEvents(const std::string& name) const;
    bool SuccessPanelOpen() const;
    bool SuccessNextReady() const;
};

}  // namespace rewardtest
