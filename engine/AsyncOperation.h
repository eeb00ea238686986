#pragma once
// A platform operation that completes on a later frame (a scene load, a resource load).
// Completion callbacks run on the main thread between frames, in the order they were added.
#include <any>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class World;

class AsyncOperation {
public:
    explicit AsyncOperation(World& world) : _world(&world) {}
    bool IsDone() const { return _done; }
    // The error the operation ended with, if any.
    std::exception_ptr Error() const { return _error; }
    const std::any& Result() const { return _result; }
    World& GetWorld() const { return *_world; }
    // Runs at completion, or at once when already done.
    void OnCompleted(std::function<void()> callback);

    // Called by the engine when the work has finished.
    void Complete(std::any result = {});
    void Fail(std::exception_ptr error);

private:
    void Finish();
    World* _world;
    bool _done = false;
    std::exception_ptr _error;
    std::any _result;
    std::vector<std::function<void()>> _callbacks;
};

}  // namespace engine
