#pragma once
// Placement values of a whole level: spacing and depth of the rescue actors, and the offset and rotation
// (Euler degrees) of every stage background.
#include <glm/vec3.hpp>

class LvPositionSettings {
public:
    glm::vec3 characterMargin{0};
    glm::vec3 characterOffset{0};
    glm::vec3 buildingZeroOffset{0};
    glm::vec3 buildingZeroRotation{0};

    glm::vec3 CharacterMargin() const { return characterMargin; }
    glm::vec3 CharacterOffset() const { return characterOffset; }
    glm::vec3 BuildingZeroOffset() const { return buildingZeroOffset; }
    glm::vec3 BuildingZeroRotation() const { return buildingZeroRotation; }

    LvPositionSettings& SetCharacterMargin(glm::vec3 v) {
        characterMargin = v;
        return *this;
    }
    LvPositionSettings& SetCharacterOffset(glm::vec3 v) {
        characterOffset = v;
        return *this;
    }
    LvPositionSettings& SetBuildingZeroOffset(glm::vec3 v) {
        buildingZeroOffset = v;
        return *this;
    }
    LvPositionSettings& SetBuildingZeroRotation(glm::vec3 v) {
        buildingZeroRotation = v;
        return *this;
    }
};
