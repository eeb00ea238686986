#include "bot/PlayerBot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Snapshot.h"

namespace bot {

namespace {

// Frames to wait after a gesture before looking again, so that what it started has begun to move.
constexpr int kSettleFrames = 6;
// Frames to wait after a tap on a panel's button before tapping it again when nothing happened.
constexpr int kRetapFrames = 120;
// A drag that changes nothing three times running means the game does not play by the plan.
constexpr int kDragsWithoutEffectLimit = 3;
// The solver's search limit for one plan; the shipped stages need a small share of it.
constexpr int64_t kPositionLimit = 2'000'000;

// Compares all that the bot tracks of a position: the items in the cells, the rescued characters
// and whether the marks show. Play uses it to tell a drag without effect and a result the plan did
// not foresee.
bool SamePosition(const PuzzlePosition& a, const PuzzlePosition& b) {
    return a.cells == b.cells && a.rescued == b.rescued && a.marksShown == b.marksShown;
}

glm::vec2 Centre(const engine::Rect& rect) { return rect.Center(); }

}  // namespace

PlayerBot::PlayerBot(engine::World& world) : _world(world) {
    // Made first, the input system routes this frame's events before the bot queues the next frame's.
    world.System<engine::Input>();
}

// Call it once the world can load resources. Without the item configuration the bot never starts
// running: it records the failure and asks the world to quit.
void PlayerBot::Start(PlayerBotOptions options) {
    _options = options;
    _items = _world.GetResources().Load<ItemConfig>("InGame/ItemConfig");
    if (!_items) {
        Stop("the item configuration InGame/ItemConfig cannot be loaded, so the bot cannot plan");
        return;
    }
    _running = true;
    _world.GetLog().Info(options.levels > 0 ? fmt::format("[Autoplay] playing {} levels", options.levels)
                                            : std::string("[Autoplay] playing until the game ends"));
}

void PlayerBot::Tick(engine::eFramePhase phase) {
    // Only the input phase counts, so `_frame` goes up once per frame however many phases a frame
    // has.
    if (phase != engine::eFramePhase::Input || !_running) return;
    ++_frame;
    // A gesture in progress goes before everything else. One event per frame keeps press, moves
    // and release in separate frames, and no look is taken until the queue is empty.
    if (!_pending.empty()) {
        const PointerStep step = _pending.front();
        _pending.pop_front();
        _world.System<engine::Input>().QueuePointer(step.action, step.position);
        return;
    }
    if (_frame < _nextLook) return;
    // Set before Look, so that a tap or drag made there can replace this short wait with its own
    // longer one.
    WaitFrames(kLookEveryFrames);
    Look();
    // Only a queued gesture counts as acting. Waiting for animations does not, so a screen that
    // never settles also runs into the idle limit.
    if (!_pending.empty()) _lastActed = _frame;
    if (_running && _frame - _lastActed > kIdleFramesLimit)
        Stop(fmt::format("nothing to play for {} frames (flow {}, scenes {})", kIdleFramesLimit,
                         _world.CurrentFlowName().empty() ? "none" : _world.CurrentFlowName(), SceneNames()));
}

std::string PlayerBot::SceneNames() const {
    std::string names;
    for (const engine::Scene* scene : _world.LoadedScenes()) names += (names.empty() ? "" : ", ") + scene->Name();
    return names.empty() ? "none" : names;
}

// Decides by what is in view, in order: success, failure, pause, title, then the stage. A panel
// takes the whole look even when its button cannot be tapped yet, so nothing behind it is touched.
void PlayerBot::Look() {
    const ScreenView view = ScreenView::Read(engine::Snapshot::Take(_world));
    // Two looks in a row with the same signature mean that nothing the bot watches has moved in
    // between.
    const bool still = view.signature == _lastSignature;
    _lastSignature = view.signature;
    const auto tappable = [&](const ScreenButton* button) {
        return still && button && button->interactable && view.fade <= 0.0f;
    };

    if (view.panel == ePanel::Success) {
        // The panel stays up over many looks; the flag makes it count as one win. It is cleared
        // only when a look finds another screen.
        if (!_winCounted) {
            _winCounted = true;
            ++_won;
            _world.GetLog().Info(_options.levels > 0 ? fmt::format("[Autoplay] level {} won ({} of {})", view.gameLevel,
                                                                   _won, _options.levels)
                                                     : fmt::format("[Autoplay] level {} won", view.gameLevel));
            if (_options.levels > 0 && _won >= _options.levels) {
                Finish();
                return;
            }
        }
        const ScreenButton* next = view.Button("NextButton");
        // The first tap needs no wait, as -1 marks a panel not tapped yet. A later one comes after
        // 120 frames, in case the first had no effect.
        if (tappable(next) && (_nextTappedAt < 0 || _frame - _nextTappedAt >= kRetapFrames)) {
            _nextTappedAt = _frame;
            Tap(Centre(next->rect));
        }
        return;
    }
    _winCounted = false;
    _nextTappedAt = -1;

    if (view.panel == ePanel::Failure) {
        if (const ScreenButton* retry = view.Button("RetryButton"); tappable(retry)) {
            _world.GetLog().Info(fmt::format("[Autoplay] level {} failed; playing it again", view.gameLevel + 1));
            Tap(Centre(retry->rect));
            // Replaces the 8 frames set by Tap, so that the button is not tapped again while the
            // level is being loaded.
            WaitFrames(kRetapFrames);
        }
        return;
    }
    if (view.panel == ePanel::Pause) {
        // The bot opens the pause menu only to play the level again; a menu opened otherwise is closed.
        if (const ScreenButton* button = view.Button(_retryWanted ? "RetryButton" : "CloseButton"); tappable(button)) {
            _retryWanted = false;
            Tap(Centre(button->rect));
            WaitFrames(kRetapFrames);
        }
        return;
    }
    if (!view.inLevel) {
        if (const ScreenButton* play = view.Button("TapToPlayButton"); tappable(play)) {
            Tap(Centre(play->rect));
            WaitFrames(kRetapFrames);
        }
        return;
    }
    // Play needs a settled picture: a moving item would give a wrong cell or a stale place to
    // press. The rescue area is checked here because Play reads it without asking again.
    if (!still || view.fade > 0.0f || !view.playing || !view.rescueArea || !view.GridAtRest()) return;
    if (std::none_of(view.targets.begin(), view.targets.end(), [](const ScreenTarget& t) { return !t.rescued; }))
        return;
    Play(view);
}

// Turns the screen into the solver's form, with the position in view as its start. Cells without
// an item in view keep the default PuzzleItem.
StagePuzzle PlayerBot::PuzzleOf(const ScreenView& view) const {
    StagePuzzle puzzle(*_items);
    puzzle.columns = view.gridSize.x;
    puzzle.rows = view.gridSize.y;
    puzzle.start.cells.assign(static_cast<size_t>(view.gridSize.x * view.gridSize.y), PuzzleItem{});
    for (const ScreenItem& item : view.items)
        if (view.Tile(item.cell))
            puzzle.start.cells[static_cast<size_t>(puzzle.CellIndex(item.cell))] = {
                item.type, static_cast<uint8_t>(std::clamp(item.grade, 0, 255))};
    for (const ScreenTarget& target : view.targets) {
        // Rescued characters are bits of a 32-bit mask, so more than 32 targets cannot be held. If
        // only the second target is rescued, the mask is 1 << 1 = 2.
        if (puzzle.targets.size() >= 32) break;
        if (target.rescued) puzzle.start.rescued |= 1u << puzzle.targets.size();
        puzzle.targets.push_back({target.type, target.grade});
    }
    // The lesson's first stage shows no check marks until its first merge or rescue: an item a character asks
    // for without its mark says the marks are not shown yet.
    bool unmarkedMatch = false;
    bool anyMark = false;
    for (const ScreenItem& item : view.items) {
        anyMark = anyMark || item.check;
        if (!item.check && puzzle.RescuedTarget(puzzle.start, {item.type, static_cast<uint8_t>(item.grade)}) >= 0)
            unmarkedMatch = true;
    }
    // One visible mark proves that marks are shown. With none visible, they count as hidden only
    // if some item would rescue a waiting character; without such an item, the lack of marks says
    // nothing and they count as shown.
    puzzle.start.marksShown = anyMark || !unmarkedMatch;
    return puzzle;
}

void PlayerBot::Play(const ScreenView& view) {
    StagePuzzle puzzle = PuzzleOf(view);
    if (view.controllerId != _planController || view.stage != _planStage) {
        _planController = view.controllerId;
        _planStage = view.stage;
        _plan.clear();
        _planStep = 0;
        _dragsOnStage = 0;
        _dragsWithoutEffect = 0;
    }
    const PuzzlePosition& here = puzzle.start;
    if (_dragsOnStage > 0 && SamePosition(here, _beforeLastDrag)) {
        if (++_dragsWithoutEffect >= kDragsWithoutEffectLimit) {
            Stop(fmt::format("level {} stage {}: the game took none of the last {} drags", view.gameLevel + 1,
                             view.stage + 1, kDragsWithoutEffectLimit));
            return;
        }
    } else {
        _dragsWithoutEffect = 0;
    }
    // The plan was made on the rules the game plays by: a screen that shows anything but the position the rules
    // predicted means the two disagree, which is an error, however the bot goes on.
    if (_planStep > 0 && (_planStep >= _plan.size() || !SamePosition(here, _expected)))
        _world.GetLog().Error(fmt::format(
            "[Autoplay] level {} stage {}: after drag {} of the plan the screen disagrees with the rules; planning "
            "again",
            view.gameLevel + 1, view.stage + 1, _planStep));
    if (_planStep >= _plan.size() || !SamePosition(here, _expected)) {
        const StageSolution solution = SolveStage(puzzle, kPositionLimit);
        if (!solution.complete) {
            Stop(fmt::format("level {} stage {} has more positions than the bot searches", view.gameLevel + 1,
                             view.stage + 1));
            return;
        }
        if (!solution.winnable || solution.solution.empty()) {
            NoWinLeft(view);
            return;
        }
        _plan = solution.solution;
        _planStep = 0;
        _expected = here;
    }
    const SolvedDrag drag = _plan[_planStep++];
    _beforeLastDrag = here;
    puzzle.Apply(_expected, {drag.from, drag.target >= 0, drag.to});

    const auto from = std::find_if(view.items.begin(), view.items.end(),
                                   [&](const ScreenItem& item) { return item.cell == drag.from; });
    const engine::Rect* goal = drag.target >= 0 ? &*view.rescueArea : view.Tile(drag.to);
    if (from == view.items.end() || !goal) {
        Stop(fmt::format("level {} stage {}: the planned drag from cell ({}, {}) is not on the screen",
                         view.gameLevel + 1, view.stage + 1, drag.from.x, drag.from.y));
        return;
    }
    ++_dragsOnStage;
    Drag(Centre(from->rect), Centre(*goal));
}

void PlayerBot::NoWinLeft(const ScreenView& view) {
    // Played again from its start and still without a win before any drag: playing it again cannot help.
    if (_dragsOnStage == 0 && _retriedLevel == view.gameLevel && _retriedStage == view.stage) {
        Stop(fmt::format("level {} stage {} cannot be won, even played again from its start", view.gameLevel + 1,
                         view.stage + 1));
        return;
    }
    const ScreenButton* pause = view.Button("PauseButton");
    if (!pause || !pause->interactable) {
        Stop(fmt::format("no win is left on level {} stage {} and there is no pause button to retry with",
                         view.gameLevel + 1, view.stage + 1));
        return;
    }
    _world.GetLog().Info(fmt::format("[Autoplay] no win is left on level {} stage {}; retrying from the pause menu",
                                     view.gameLevel + 1, view.stage + 1));
    // Tells the pause branch of Look to tap retry rather than close. The level and stage are kept
    // so that the same dead end, met again before any drag, stops the bot instead of retrying
    // forever.
    _retryWanted = true;
    _retriedLevel = view.gameLevel;
    _retriedStage = view.stage;
    Tap(Centre(pause->rect));
}

// Press and release at one point. Queued on frame F, they go out on F+1 and F+2, and the next look
// comes on F+8, six frames after the release.
void PlayerBot::Tap(glm::vec2 position) {
    _pending.push_back({engine::ePointerAction::Down, position});
    _pending.push_back({engine::ePointerAction::Up, position});
    WaitFrames(static_cast<int>(_pending.size()) + kSettleFrames);
}

// Ten events: a press, eight moves at equal steps and a release. From x 100 to x 180 the moves go
// to 110, 120 and so on; the last lies exactly on the goal, where the release follows. The next
// look comes 16 frames after queueing.
void PlayerBot::Drag(glm::vec2 from, glm::vec2 to) {
    _pending.push_back({engine::ePointerAction::Down, from});
    for (int i = 1; i <= kDragMoveFrames; ++i)
        _pending.push_back(
            {engine::ePointerAction::Move, from + (to - from) * (static_cast<float>(i) / kDragMoveFrames)});
    _pending.push_back({engine::ePointerAction::Up, to});
    WaitFrames(static_cast<int>(_pending.size()) + kSettleFrames);
}

// The good end: `_failure` stays empty, which is how a caller tells it from Stop.
void PlayerBot::Finish() {
    // The world is stepping the frame that ends the run: a replay of the recording runs as many frames.
    _world.GetLog().Info(fmt::format("[Autoplay] {} level{} won; quitting after frame {}", _won, _won == 1 ? "" : "s",
                                     _world.GetTime().FrameCount()));
    _running = false;
    _finished = true;
    _world.RequestQuit();
}

void PlayerBot::Stop(const std::string& reason) {
    _world.GetLog().Error("[Autoplay] " + reason + "; the bot stops");
    _failure = reason;
    _running = false;
    _finished = true;
    // Drops the rest of a gesture; no further events are sent, since Tick does nothing once the
    // bot is not running.
    _pending.clear();
    _world.RequestQuit();
}

}  // namespace bot
