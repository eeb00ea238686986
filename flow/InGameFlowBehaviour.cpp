#include "flow/InGameFlowBehaviour.h"

namespace flow {

void InGameFlowBehaviour::AttachRequestedResultShowSubject(std::shared_ptr<ResultRequestSubject> subject) {
    _resultRequestSubject = std::move(subject);
}

void InGameFlowBehaviour::DetachRequestedResultShowSubject() { _resultRequestSubject.reset(); }

void InGameFlowBehaviour::AttachStageClearAPI(StageClearAPI stageClearVfxPlayAPI) {
    _stageClearVfxPlayAPI = std::move(stageClearVfxPlayAPI);
}

void InGameFlowBehaviour::PleaseShowResult() {
    // The stream may go away while it publishes; hold it for the call.
    if (auto subject = _resultRequestSubject) subject->OnNext(this);
}

void InGameFlowBehaviour::PleaseShowStageClear(glm::vec3 offset) {
    if (_stageClearVfxPlayAPI) _stageClearVfxPlayAPI(offset);
}

void InGameFlowBehaviour::Dispose() {
    if (_resultRequestSubject) _resultRequestSubject->Dispose();
}

void InGameFlowBehaviour::OnDestroy() {
    // The level's hints must not outlive the view that the level reaches them through.
    ingame::ForDesignersWorkLink::RequestHideTutorial(this);
    _resultRequestSubject.reset();
    _stageClearVfxPlayAPI = nullptr;
}

}  // namespace flow
