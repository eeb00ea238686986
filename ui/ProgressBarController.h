#pragma once
#include "engine/Component.h"

namespace ui {

// Holds the progress road's measures for scene content; it has no behaviour of its own.
class ProgressBarController : public engine::ComponentT<ProgressBarController> {
public:
    float stoneWidth = 0;
    float roadWidth = 0;
};

}  // namespace ui
