#pragma once
// A component that writes down the app's pause, resume and quit notifications as it receives them.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace sdltest {

class Notifications : public engine::ComponentT<Notifications> {
public:
    std::vector<std::string> received;

protected:
    void OnApplicationPause(bool paused) override { received.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { received.push_back("quit"); }
};

}  // namespace sdltest
