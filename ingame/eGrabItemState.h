#pragma once
// The state of a grid item; the rescue balloon uses Stable, MergeWait and Rescue of it.
#include <cstdint>
#include <string_view>

namespace ingame {

enum class eGrabItemState : int32_t {
    Stable = 0,     // resting in its cell: the only state that can be grabbed or receive a merge
    Drag = 1,       // held by the player's finger
    MergeMove = 2,  // dropped on a merge partner or a rescue target and moving onto it
    MergeWait = 3,  // the merge partner (or balloon) waiting for the moving item
    MergeBack = 4,  // returning to its cell after a drop that neither merged nor rescued
    Throw = 5,      // not entered by any operation
    ThrowBack = 6,  // returning to its cell after a grab was cancelled
    Rescue = 7,     // a balloon whose character has been saved
};

// The enumerator's name ("MergeBack"); a value outside the enumeration answers "Unknown".
std::string_view GrabItemStateName(eGrabItemState state);

}  // namespace ingame
