#pragma once
// The monkey: seeded random play that looks for faults. Frame by frame it presses, drags, holds and releases -
// part of the time on the items and buttons where the scene snapshot shows them, the rest anywhere on the
// screen - through the same pointer queue as the mouse, and watches what a player would suffer: an error or
// exception line in the log, or a game that sticks (no ready look, ReadyCheck.h, for kStickSeconds of frame time
// however it is prodded). The same seed plays the same run.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/World.h"
#include "monkey/ReadyCheck.h"

namespace monkey {

struct MonkeyFigures {
    int64_t frames = 0;
    int64_t actions = 0;
    // Error lines logged, not counting exception lines.
    int errors = 0;
    int exceptions = 0;
    int sticks = 0;
    // The longest stretch without a ready look, in seconds of frame time.
    double longestUnready = 0;
    // Levels the player's save advanced by (won levels).
    int levelsWon = 0;
    // One line per fault, with its frame.
    std::vector<std::string> findings;
    bool Clean() const { return errors == 0 && exceptions == 0 && sticks == 0; }
};

class Monkey final : public engine::WorldSystem {
public:
    // Longer than the longest wait the game makes a player sit through (a failure's presentation, then a fade
    // and a scene load).
    static constexpr double kStickSeconds = 6.0;
    // How often the monkey looks whether the game is ready.
    static constexpr int64_t kLookEvery = 10;

    explicit Monkey(engine::World& world);
    ~Monkey() override;
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Starts playing, with its own random generator seeded by `seed` (the game's generator is left alone).
    void Start(uint64_t seed);
    void Tick(engine::eFramePhase phase) override;
    double IdleFor() const override { return _started ? 0 : engine::Time::kForever; }

    const MonkeyFigures& Figures() const { return _figures; }
    // One line: "monkey seed=... frames=... actions=... errors=... exceptions=... sticks=... ...".
    std::string Summary() const;

private:
    // A pointer event, the window losing (`unfocus`) or regaining (`refocus`) its focus, or the Escape key.
    struct Step {
        int64_t frame;
        engine::ePointerAction action;
        glm::vec2 at;
        bool unfocus = false;
        bool refocus = false;
        bool escape = false;
    };
    void Look(int64_t frame);
    void Plan(int64_t frame);
    void PlanPress(int64_t frame, glm::vec2 from, glm::vec2 to, int holdBefore, int moveFrames, int holdAfter);
    glm::vec2 RandomPoint();
    // Anywhere on the screen, or now and then past its edge, where a held mouse leaving the window is reported.
    glm::vec2 DragPoint();
    glm::vec2 InRect(const nlohmann::ordered_json& rect);
    int Between(int low, int high);
    bool Chance(double p);

    engine::World& _world;
    int _sink = 0;
    bool _started = false;
    uint64_t _seed = 0;
    std::mt19937_64 _random;
    std::deque<Step> _plan;
    int64_t _nextAction = 0;
    nlohmann::ordered_json _snapshot;
    int64_t _snapshotFrame = -1;
    ReadyCheck _ready;
    double _lastReady = 0;
    bool _stuck = false;
    int _firstLevel = -1;
    int _lastLevel = -1;
    MonkeyFigures _figures;
};

// Makes `dataDir` start a new player at `level` (counted from 0; past the last authored level the levels loop),
// unless it holds a save already.
void PrepareDataFolder(const std::filesystem::path& dataDir, int level);

}  // namespace monkey
