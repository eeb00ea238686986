#pragma once
#include "engine/Component.h"

namespace ui {

// Marks a camera for editor tools; it has no behaviour in the game.
class SceneViewCameraProxy : public engine::ComponentT<SceneViewCameraProxy> {};

}  // namespace ui
