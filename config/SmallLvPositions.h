#pragma once
// Placement values of one stage: the camera position (its x negated is the camera's x), the offset of the
// stage's rescue actors and the local position of its background.
#include <glm/vec3.hpp>

class SmallLvPositions {
public:
    glm::vec3 cameraWorldPosition{0};
    glm::vec3 offsetPosition{0};
    glm::vec3 backgroundOffset{0};

    glm::vec3 CameraWorldPosition() const { return cameraWorldPosition; }
    glm::vec3 StageOffsetPosition() const { return offsetPosition; }
    glm::vec3 BackgroundOffsetPosition() const { return backgroundOffset; }

    SmallLvPositions& SetCameraWorldPosition(glm::vec3 v) {
        cameraWorldPosition = v;
        return *this;
    }
    SmallLvPositions& SetOffsetPosition(glm::vec3 v) {
        offsetPosition = v;
        return *this;
    }
    SmallLvPositions& SetBackgroundOffset(glm::vec3 v) {
        backgroundOffset = v;
        return *this;
    }
};
