#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"

namespace ui {

// Makes its camera render a depth texture, which the water effect's shader reads.
class WaterDepthCameraHelper : public engine::ComponentT<WaterDepthCameraHelper> {
public:
    void Set() {
        if (auto* camera = GetComponent<engine::Camera>();
            camera && camera->depthTextureMode == engine::eDepthTextureMode::None)
            camera->depthTextureMode = engine::eDepthTextureMode::Depth;
    }

protected:
    void Start() override { Set(); }
};

}  // namespace ui
