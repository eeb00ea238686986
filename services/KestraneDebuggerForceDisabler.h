#pragma once
#include "engine/Component.h"

namespace services {

// Hides the analytics service's on-screen debug panel when its scene starts.
class KestraneDebuggerForceDisabler : public engine::ComponentT<KestraneDebuggerForceDisabler> {
protected:
    void Start() override;
};

}  // namespace services
