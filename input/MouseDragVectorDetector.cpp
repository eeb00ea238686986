#include "input/MouseDragVectorDetector.h"

#include <optional>
#include <utility>

#include "engine/Input.h"
#include "engine/RxFrame.h"
#include "engine/World.h"

namespace input {

MouseDragVectorDetector::MouseDragVectorDetector()
    : _onDragStream(std::make_shared<engine::Subject<glm::vec2>>()), _tapStartPos(std::make_shared<glm::vec3>(0.0f)) {}

MouseDragVectorDetector& MouseDragVectorDetector::SetMonoBehaviour(engine::Component& component) {
    engine::Input& pointer = component.GetWorld().System<engine::Input>();
    engine::GameObject& object = component.GetGameObject();
    engine::Observable<engine::Unit> everyFrame = engine::EveryUpdate(object);

    // Runs before the vector in each frame, so the press frame measures from the press point.
    object.Own(everyFrame->Subscribe([&pointer, tapStartPos = _tapStartPos] {
        if (pointer.GetMouseButtonDown(0)) *tapStartPos = pointer.MousePosition();
    }));

    struct Polling {
        bool sampled = false;
        std::optional<glm::vec3> previous;
    };
    object.Own(everyFrame->Subscribe(
        [&pointer, tapStartPos = _tapStartPos, stream = _onDragStream, polling = std::make_shared<Polling>()] {
            const glm::vec3 sample = pointer.MousePosition();
            if (!std::exchange(polling->sampled, true)) return;
            const glm::vec3 vector = sample - *tapStartPos;
            // Vectors seen while the button was up count as the previous one too.
            const bool unchanged = polling->previous == vector;
            polling->previous = vector;
            if (unchanged || !pointer.GetMouseButton(0)) return;
            stream->OnNext({vector.x, vector.y});
        }));
    return *this;
}

}  // namespace input
