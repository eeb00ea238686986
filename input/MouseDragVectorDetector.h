#pragma once
// While the primary pointer button is held, reports how far the pointer has moved since the button went down, as a
// vector in screen pixels, once for each change. It polls the pointer every frame of the component it is bound to.
#include <glm/glm.hpp>
#include <memory>

#include "engine/Component.h"
#include "engine/Rx.h"

namespace input {

class MouseDragVectorDetector {
public:
    MouseDragVectorDetector();

    // Polls on every frame of `component`'s object for as long as that object lives; binding twice polls twice.
    MouseDragVectorDetector& SetMonoBehaviour(engine::Component& component);
    engine::Observable<glm::vec2> OnDragAsObservable() const { return _onDragStream->AsObservable(); }

private:
    // Shared with the polling chains, which outlive the detector when it goes first.
    std::shared_ptr<engine::Subject<glm::vec2>> _onDragStream;
    std::shared_ptr<glm::vec3> _tapStartPos;
};

}  // namespace input
