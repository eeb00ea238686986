#pragma once
// Loads level and title scenes additively, as a task of the engine, and reports the loaded scene's name (or the
// load error) on the stream it is given.
#include <memory>
#include <string>

#include "engine/Rx.h"
#include "engine/Task.h"
#include "engine/World.h"

namespace flow {

class GameSceneManager {
public:
    explicit GameSceneManager(engine::World& world) : _world(world) {}

    // Starts the load and returns at once, without waiting for it or watching its outcome.
    void AppendScene(const std::string& sceneName, std::shared_ptr<engine::IObserver<std::string>> finishDetectSubject);
    // Waits for the additive load. A failed load is published on `finishDetectSubject` as an error naming the
    // loader; a subscriber's failure while the name is published ends the task with that failure.
    engine::Task<> LoadAdditiveScene(std::string sceneName,
                                     std::shared_ptr<engine::IObserver<std::string>> finishDetectSubject);

    engine::World& GetWorld() const { return _world; }

private:
    engine::World& _world;
};

}  // namespace flow
