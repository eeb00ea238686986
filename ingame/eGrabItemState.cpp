/*
 * Maps each grid item state to fixed text through a switch.
 */
#include "ingame/eGrabItemState.h"

namespace ingame {

std::string_view GrabItemStateName(eGrabItemState state) {
    switch (state) {
        case eGrabItemState::Stable:
            return "Stable";
        case eGrabItemState::Drag:
            return "Drag";
        case eGrabItemState::MergeMove:
            return "MergeMove";
        case eGrabItemState::MergeWait:
            return "MergeWait";
        case eGrabItemState::MergeBack:
            return "MergeBack";
        case eGrabItemState::Throw:
            return "Throw";
        case eGrabItemState::ThrowBack:
            return "ThrowBack";
        case eGrabItemState::Rescue:
            return "Rescue";
    }
    // Reached only by a number cast to the enumeration without a matching enumerator. Without a
    // default label, compilers can warn about an enumerator that has no case.
    return "Unknown";
}

}  // namespace ingame
