/*
 * On destruction, completes those pointer streams that were ever asked for.
 */
#include "engine/PointerEvents.h"

namespace engine {

void PointerEventSource::OnDestroy() {
    for (auto* s : {&_down, &_up, &_beginDrag, &_endDrag})
        if (*s) (*s)->OnCompleted();
}

}  // namespace engine
