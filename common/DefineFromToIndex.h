#pragma once
// Grid cells the tutorial points at. They are placeholders until the tutorial writes the real cells into them.
#include <glm/vec2.hpp>

namespace Define {

struct FromToIndex {
    struct Tutorial {
        static inline glm::ivec2 RescueItemDropArea{-1, -1};
        static inline glm::ivec2 LastMergedItem{-2, -2};
    };
};

}  // namespace Define
