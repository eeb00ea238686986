#pragma once
// Where a level stands, as one phase of play, and the only ways from one phase to the next. The controller asks
// the phase before it acts on anything that arrives (a gesture, a button, a timer): what the phase has no
// transition for is not done. The pause menu lies over a phase without changing it, so what runs on its own
// (a clear pause, a pan, a failure presentation) goes on under the menu and closing the menu returns to it. A
// result that comes due under the menu waits for it to close: until then the menu's retry and home are the
// player's to press, and one panel shows at a time.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ingame {

enum class ePlayPhase : int32_t {
    Starting,    // the start sequence ran; gestures wait for the boot timer
    Playing,     // the grid takes a grab
    Dragging,    // an item is held
    StageClear,  // the stage's last target is rescued: its flight lands, the grid hides, the clear pause runs
    Panning,     // the camera moves to the next stage, whose grid is built when it arrives
    Failed,      // a failing item was dropped: its presentation runs until the failure panel
    Result,      // a result panel is up
    Leaving,     // retry, home or next was asked for: the level only waits to be unloaded
};

enum class ePlayEvent : int32_t {
    BootEnd,        // the boot timer fired
    Grab,           // a finger took an item
    Drop,           // the held item was let go (or sent back when the pause menu opened)
    LastRescue,     // the drop rescued the stage's last waiting target
    FailingDrop,    // the drop was a failing item over the rescue area
    ClearPauseEnd,  // the clear pause is over and another stage follows
    PanEnd,         // the camera reached the next stage
    LevelWon,       // the clear pause is over and it was the level's last stage
    FailurePanel,   // the failure presentation is over
    Leave,          // retry, home or next
};

std::string_view PlayPhaseName(ePlayPhase phase);
std::string_view PlayEventName(ePlayEvent event);

class PlayPhase {
public:
    ePlayPhase Phase() const { return _phase; }
    bool IsPaused() const { return _paused; }
    // The phase the event leads to from the current one, when the table has a transition for it.
    static bool Next(ePlayPhase from, ePlayEvent event, ePlayPhase& to);
    // Takes the transition; false (and no change) when the current phase has none for the event, or when it
    // leads to a result while the menu is up: then the event is held until the menu closes.
    bool Fire(ePlayEvent event);
    // The grid takes gestures: playing or dragging, with no menu over it.
    bool TakesGestures() const { return !_paused && (_phase == ePlayPhase::Playing || _phase == ePlayPhase::Dragging); }
    // The pause menu may open over any phase before a result, and not twice.
    bool CanPause() const;
    bool Pause();
    bool Resume();
    // The result event held while the menu was up, handed over once (empty when none is held).
    std::optional<ePlayEvent> TakeHeld();

private:
    ePlayPhase _phase = ePlayPhase::Starting;
    bool _paused = false;
    std::optional<ePlayEvent> _held;
};

}  // namespace ingame
