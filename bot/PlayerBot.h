#pragma once
// The player bot: plays the game the way a player does. Every few frames it reads the screen from the scene
// snapshot (bot/ScreenView.h), plans the stage in view with the stage solver, and acts only by pointer events
// queued on the input path the mouse takes - a press on an item, moves, a release over the goal; a tap on a
// panel's button once it is on. It waits while anything moves, taps through the title and the result panels,
// and when the solver finds no win left it plays the level again through the pause menu's retry.
#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bot/ScreenView.h"
#include "config/ItemConfig.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "rules/StageSolver.h"

namespace bot {

struct PlayerBotOptions {
    // Levels to win before the game is asked to quit; 0 plays on until the game ends.
    int levels = 0;
};

class PlayerBot : public engine::WorldSystem {
public:
    // Frames between two looks at the screen while waiting, and the frames a drag's moves take.
    static constexpr int kLookEveryFrames = 3;
    static constexpr int kDragMoveFrames = 8;
    // Frames without anything to do after which the bot gives up (60 s at 60 frames a second): the game is
    // stuck on a screen that takes no play (a level scene that did not load, say).
    static constexpr int64_t kIdleFramesLimit = 3600;

    explicit PlayerBot(engine::World& world);

    // Starts playing with the world's item configuration ("InGame/ItemConfig"), as the level does.
    void Start(PlayerBotOptions options);

    int LevelsWon() const { return _won; }
    // Why the bot gave up, empty while it plays (or after it won what it was asked to).
    const std::string& Failure() const { return _failure; }
    bool Finished() const { return _finished; }

    void Tick(engine::eFramePhase phase) override;
    // A playing bot watches the screen every few frames, so a window never waits for input while it plays.
    double IdleFor() const override { return _running ? 0.0 : engine::Time::kForever; }

private:
    struct PointerStep {
        engine::ePointerAction action;
        glm::vec2 position;
    };
    void Look();
    void Play(const ScreenView& view);
    void NoWinLeft(const ScreenView& view);
    void Tap(glm::vec2 position);
    void Drag(glm::vec2 from, glm::vec2 to);
    void WaitFrames(int frames) { _nextLook = _frame + frames; }
    void Stop(const std::string& reason);
    void Finish();
    StagePuzzle PuzzleOf(const ScreenView& view) const;
    std::string SceneNames() const;

    engine::World& _world;
    PlayerBotOptions _options;
    std::shared_ptr<const ItemConfig> _items;
    bool _running = false;
    bool _finished = false;
    std::string _failure;
    int64_t _frame = 0;
    int64_t _nextLook = 0;
    int64_t _lastActed = 0;
    std::deque<PointerStep> _pending;
    std::string _lastSignature;
    int _won = 0;
    // The success panel on show has been counted (and when its next button was last tapped).
    bool _winCounted = false;
    int64_t _nextTappedAt = -1;
    bool _retryWanted = false;
    // The level and stage last played again for want of a win.
    int _retriedLevel = -1;
    int _retriedStage = -1;
    // The plan for the stage in view, and the position it expects after the drags made so far.
    int64_t _planController = -1;
    int _planStage = -1;
    std::vector<SolvedDrag> _plan;
    size_t _planStep = 0;
    PuzzlePosition _expected;
    int _dragsOnStage = 0;
    int _dragsWithoutEffect = 0;
    PuzzlePosition _beforeLastDrag;
};

}  // namespace bot
