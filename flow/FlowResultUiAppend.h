#pragma once
// Places the result overlay over the still loaded level scene after a won level, plays the confetti and stops it
// five seconds later. The overlay goes when the flow is disposed.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/World.h"
#include "flow/Flow.h"
#include "flow/ResultSceneBehaviour.h"

namespace ui {
class VfxManager;
}

namespace flow {

class FlowResultUiAppend final : public Flow, public IFlowBehaviourBinder {
public:
    static constexpr double kConfettiSeconds = 5.0;
    using InitializeFinishedSubject = engine::Subject<std::shared_ptr<FlowResultUiAppend>>;

    explicit FlowResultUiAppend(engine::World& world) : _world(world) {}

    FlowResultUiAppend& AttachScenePrefabName(std::string scenePrefabName);
    FlowResultUiAppend& AttachInitializeFinishedSubject(std::shared_ptr<InitializeFinishedSubject> subject);
    // The manager's result-finished stream: held, never published on nor disposed here.
    FlowResultUiAppend& AttachFinishedSubject(std::shared_ptr<engine::Subject<bool>> subject);
    FlowResultUiAppend& AttachVfxManager(ui::VfxManager* vfxManager);

    engine::Component* FlowComponent() const override { return _sceneBehaviour.Get(); }
    bool Initialize() override;
    void Run() override;
    void Finished() override {}
    const char* FlowName() const override { return "FlowResultUiAppend"; }

protected:
    void DisposeFlow() override;

private:
    bool Fail(const char* message);

    engine::World& _world;
    std::string _scenePrefabName;
    std::shared_ptr<engine::Subject<bool>> _finishedSubject;
    std::shared_ptr<InitializeFinishedSubject> _initializeFinishedSubject;
    engine::Ref<ui::VfxManager> _vfxManager;
    engine::Ref<ResultSceneBehaviour> _sceneBehaviour;
};

}  // namespace flow
