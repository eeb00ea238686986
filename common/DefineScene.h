#pragma once
// The scene names every subsystem agrees on.
#include <string_view>

namespace Define {

struct Scene {
    // The persistent scene holding the flow manager; it becomes active again whenever a loaded scene goes.
    static constexpr std::string_view SystemSceneName = "System";
};

}  // namespace Define
