/*
 * Shows the result overlay made from a template and plays confetti over it for a limited time.
 * Initialize copies the template and finds its ResultSceneBehaviour, Run starts the confetti and
 * its timer, and DisposeFlow takes the overlay and effects down. The template name has to be
 * attached before Initialize, which loads by it.
 */
#include "flow/FlowResultUiAppend.h"

#include "common/CommonUtility.h"
#include "engine/RxFrame.h"
#include "ui/VfxManager.h"

namespace flow {

FlowResultUiAppend& FlowResultUiAppend::AttachScenePrefabName(std::string scenePrefabName) {
    _scenePrefabName = std::move(scenePrefabName);
    return *this;
}

FlowResultUiAppend& FlowResultUiAppend::AttachInitializeFinishedSubject(
    std::shared_ptr<InitializeFinishedSubject> subject) {
    _initializeFinishedSubject = std::move(subject);
    return *this;
}

FlowResultUiAppend& FlowResultUiAppend::AttachFinishedSubject(std::shared_ptr<engine::Subject<bool>> subject) {
    _finishedSubject = std::move(subject);
    return *this;
}

FlowResultUiAppend& FlowResultUiAppend::AttachVfxManager(ui::VfxManager* vfxManager) {
    _vfxManager = vfxManager;
    return *this;
}

// Returns false so that Initialize can report and stop in one statement; TryRunFlowAfterInitialize
// then does not call Run. Without an open subject the message goes nowhere.
bool FlowResultUiAppend::Fail(const char* message) {
    if (_initializeFinishedSubject && !_initializeFinishedSubject->IsDisposed())
        _initializeFinishedSubject->OnError(std::make_exception_ptr(NullReferenceError(message)));
    return false;
}

bool FlowResultUiAppend::Initialize() {
    engine::GameObject* prefab = _world.GetResources().LoadTemplate(_scenePrefabName);
    if (!prefab) return Fail("[FlowResultUiAppend][Initialize] Resources.Load error");
    engine::GameObject& copy = _world.Instantiate(*prefab);
    if (!copy.GetScene()) return Fail("[FlowResultUiAppend][Initialize] Instantiate Scene error");
    _sceneBehaviour = copy.GetComponent<ResultSceneBehaviour>();
    if (!_sceneBehaviour)
        return Fail("[FlowResultUiAppend][Initialize] Not found inGame scene component on instantiated GameObject");
    if (_initializeFinishedSubject) _initializeFinishedSubject->OnNext(SelfAs<FlowResultUiAppend>());
    return true;
}

void FlowResultUiAppend::Run() {
    if (_vfxManager) _vfxManager->PlayWithActivateConfettiCannon();
    // The timer belongs to the overlay: continuing before it fires cancels it.
    engine::Ref<ui::VfxManager> vfx = _vfxManager;
    // The callback holds only the Ref, not this, so it does not depend on the flow still existing.
    auto timer = engine::Timer(_world, kConfettiSeconds)->Subscribe([vfx] {
        if (vfx) vfx->InactivateConfettiCannon();
    });
    if (_sceneBehaviour)
        engine::AddTo(timer, _sceneBehaviour->GetGameObject());
    else
        timer->Dispose();
}

void FlowResultUiAppend::DisposeFlow() {
    // Leaving the overlay before its timer fired stops the confetti as the timer would have; otherwise it would
    // stream again over the next level once the effects are back on.
    if (_vfxManager) _vfxManager->InactivateConfettiCannon();
    // Switches off the whole effects object; StartInGameFlow activates it again for the next
    // level.
    if (_vfxManager) CommonUtility::Inactivate(&_vfxManager->GetGameObject());
    // _finishedSubject is left open on purpose of sharing: it belongs to the manager, which
    // publishes later retries and trips home through it.
    DisposeIfPresent(_initializeFinishedSubject);
    CommonUtility::SafeDestroyGameObject(_sceneBehaviour.Get());
}

}  // namespace flow
