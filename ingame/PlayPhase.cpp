/*
 * Runs the phase of a level as a state machine over one constant table of phase, event and next
 * phase. Fire looks up the current phase and the event, and refuses what has no row. The pause
 * flag is kept beside the phase, so pausing never alters the phase itself. A result event that
 * arrives under the menu is stored, and the caller brings it back by calling Resume, then
 * TakeHeld, then Fire with what it got.
 */
#include "ingame/PlayPhase.h"

#include <array>
#include <utility>

namespace ingame {

namespace {

// One row of the table. A pair of from and event may appear only once, since the lookup stops at
// the first match.
struct Transition {
    ePlayPhase from;
    ePlayEvent event;
    ePlayPhase to;
};

using enum ePlayPhase;
using enum ePlayEvent;

// Every way from one phase to another. Leave is taken from every phase but Leaving itself, so that a retry or a
// home press ends the level whatever runs under it.
constexpr std::array kTransitions{
    Transition{Starting, BootEnd, Playing},    Transition{Playing, Grab, Dragging},
    Transition{Dragging, Drop, Playing},       Transition{Dragging, LastRescue, StageClear},
    Transition{Dragging, FailingDrop, Failed}, Transition{StageClear, ClearPauseEnd, Panning},
    Transition{StageClear, LevelWon, Result},  Transition{Panning, PanEnd, Playing},
    Transition{Failed, FailurePanel, Result},  Transition{Starting, Leave, Leaving},
    Transition{Playing, Leave, Leaving},       Transition{Dragging, Leave, Leaving},
    Transition{StageClear, Leave, Leaving},    Transition{Panning, Leave, Leaving},
    Transition{Failed, Leave, Leaving},        Transition{Result, Leave, Leaving},
};

}  // namespace

std::string_view PlayPhaseName(ePlayPhase phase) {
    switch (phase) {
        case Starting:
            return "Starting";
        case Playing:
            return "Playing";
        case Dragging:
            return "Dragging";
        case StageClear:
            return "StageClear";
        case Panning:
            return "Panning";
        case Failed:
            return "Failed";
        case Result:
            return "Result";
        case Leaving:
            return "Leaving";
    }
    // Reached only by a value cast from outside the enumeration. With no default label above, a
    // compiler can warn when a new phase lacks its name.
    return "Unknown";
}

std::string_view PlayEventName(ePlayEvent event) {
    switch (event) {
        case BootEnd:
            return "BootEnd";
        case Grab:
            return "Grab";
        case Drop:
            return "Drop";
        case LastRescue:
            return "LastRescue";
        case FailingDrop:
            return "FailingDrop";
        case ClearPauseEnd:
            return "ClearPauseEnd";
        case PanEnd:
            return "PanEnd";
        case LevelWon:
            return "LevelWon";
        case FailurePanel:
            return "FailurePanel";
        case Leave:
            return "Leave";
    }
    return "Unknown";
}

// Writes `to` only on a match; otherwise the caller's value stays as it was.
bool PlayPhase::Next(ePlayPhase from, ePlayEvent event, ePlayPhase& to) {
    for (const Transition& t : kTransitions)
        if (t.from == from && t.event == event) {
            to = t.to;
            return true;
        }
    return false;
}

bool PlayPhase::Fire(ePlayEvent event) {
    ePlayPhase to = _phase;
    if (!Next(_phase, event, to)) return false;
    // LevelWon fired in StageClear under the menu is stored here, and the phase stays StageClear,
    // so the same event still finds its row when it is fired again. The answer is false, as for a
    // refused event, so the return value alone does not tell the two apart.
    if (_paused && to == Result) {
        _held = event;
        return false;
    }
    _phase = to;
    // A departure takes the place of the menu, and of a result it held.
    if (to == Leaving) {
        _paused = false;
        _held.reset();
    }
    return true;
}

// Does not look at the pause flag: an event taken and fired while still paused is simply held
// again.
std::optional<ePlayEvent> PlayPhase::TakeHeld() { return std::exchange(_held, std::nullopt); }

// Together with the hold in Fire, this keeps the pause flag from ever being set in Result or
// Leaving.
bool PlayPhase::CanPause() const { return !_paused && _phase != Result && _phase != Leaving; }

bool PlayPhase::Pause() {
    if (!CanPause()) return false;
    _paused = true;
    return true;
}

// Leaves a held event where it is; the caller has to ask for it with TakeHeld.
bool PlayPhase::Resume() {
    if (!_paused) return false;
    _paused = false;
    return true;
}

}  // namespace ingame
