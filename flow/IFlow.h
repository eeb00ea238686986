#pragma once
// The contract of every screen and step of the game: prepared, then run, then finished. A flow reports only
// through its event streams; whoever runs it reacts to them.
#include <optional>
#include <string>

namespace engine {
class Component;
}

namespace flow {

class IFlow {
public:
    virtual ~IFlow() = default;
    // True when the flow may run.
    virtual bool Initialize() = 0;
    virtual void Run() = 0;
    virtual void Finished() = 0;
};

// Storage a test harness can use to steer a flow into an error; no flow reads it.
class IErrorTestable {
public:
    virtual ~IErrorTestable() = default;
    virtual const std::optional<std::string>& TestErrorResult() const = 0;
    virtual int TestErrorType() const = 0;
    virtual IErrorTestable& SetTestErrorType(int errorType) = 0;
};

// A flow that shows itself through a scene component (its view).
class IFlowBehaviourBinder {
public:
    virtual ~IFlowBehaviourBinder() = default;
    // Null while the flow has no view.
    virtual engine::Component* FlowComponent() const = 0;
};

// A flow bound to a scene it loaded.
class ISceneNameBinder {
public:
    virtual ~ISceneNameBinder() = default;
    // Empty until the scene has finished loading.
    virtual const std::optional<std::string>& BindSceneName() const = 0;
};

}  // namespace flow
