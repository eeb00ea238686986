#pragma once
// Where the portrait reference screen lands in an output of any size: scaled uniformly to fit, centred, with
// bars on the two free sides. Reference points have y growing upward; output pixels have y growing downward.
#include <algorithm>
#include <glm/glm.hpp>

namespace engine::sdl {

struct Letterbox {
    float referenceWidth = 1080;
    float referenceHeight = 1920;
    int outputWidth = 1080;
    int outputHeight = 1920;
    // Output pixels per reference pixel, and the output position of the reference screen's top-left corner.
    float scale = 1;
    glm::vec2 offset{0.0f};

    static Letterbox Fit(float referenceWidth, float referenceHeight, int outputWidth, int outputHeight) {
        Letterbox box;
        box.referenceWidth = referenceWidth;
        box.referenceHeight = referenceHeight;
        box.outputWidth = outputWidth;
        box.outputHeight = outputHeight;
        box.scale = std::min(static_cast<float>(outputWidth) / referenceWidth,
                             static_cast<float>(outputHeight) / referenceHeight);
        box.offset = {(static_cast<float>(outputWidth) - referenceWidth * box.scale) * 0.5f,
                      (static_cast<float>(outputHeight) - referenceHeight * box.scale) * 0.5f};
        return box;
    }

    glm::vec2 ToOutput(glm::vec2 reference) const {
        return {offset.x + reference.x * scale, offset.y + (referenceHeight - reference.y) * scale};
    }
    glm::vec2 ToReference(glm::vec2 output) const {
        return {(output.x - offset.x) / scale, referenceHeight - (output.y - offset.y) / scale};
    }
};

}  // namespace engine::sdl
