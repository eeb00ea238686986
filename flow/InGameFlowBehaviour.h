#pragma once
// The root of the in-game view ("InGameFlow"): it forwards the level's request to show the result to the
// in-game flow, and the stage-clear effect request to the effects manager.
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/Component.h"
#include "engine/Rx.h"
#include "ingame/ForDesignersWorkLink.h"

namespace flow {

class InGameFlowBehaviour : public engine::ComponentT<InGameFlowBehaviour>,
                            public ingame::IInGameFlowBehaviour,
                            public engine::IDisposable {
public:
    using ResultRequestSubject = engine::Subject<InGameFlowBehaviour*>;
    using StageClearAPI = std::function<void(const glm::vec3&)>;

    InGameFlowBehaviour() = default;
    // A copy starts detached: requests go where its own flow attaches them.
    InGameFlowBehaviour(const InGameFlowBehaviour& other)
        : ComponentT<InGameFlowBehaviour>(other), ingame::IInGameFlowBehaviour(other), engine::IDisposable(other) {}

    void AttachRequestedResultShowSubject(std::shared_ptr<ResultRequestSubject> subject);
    void DetachRequestedResultShowSubject();
    void AttachStageClearAPI(StageClearAPI stageClearVfxPlayAPI);
    // Each does nothing while nothing is attached.
    void PleaseShowResult() override;
    void PleaseShowStageClear(glm::vec3 offset) override;
    void Dispose() override;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<ResultRequestSubject> _resultRequestSubject;
    StageClearAPI _stageClearVfxPlayAPI;
};

}  // namespace flow
