/*
 * Sets up one level in two stages. Initialize instantiates the view, wires its result requests
 * into this flow's stream, requests the level scene and publishes either the flow or an error.
 * OnSceneLoaded completes the work when the load reports back. The stream callbacks hold weak
 * pointers and check for disposal, so a late report does nothing. The Attach calls belong before
 * Initialize, which reads what they stored.
 */
#include "flow/FlowInGame.h"

#include <fmt/format.h>

#include "common/CommonUtility.h"
#include "config/LevelDesignData.h"
#include "flow/GameSceneManager.h"
#include "ui/VfxManager.h"
#include "userdata/IUserData.h"

namespace flow {

FlowInGame::FlowInGame(engine::World& world)
    : _world(world),
      _onGoToResultSubject(std::make_shared<FlowSubject>()),
      _onFinishedInitialize(std::make_shared<FlowSubject>()),
      _onLoadedScene(std::make_shared<FlowSubject>()) {}

FlowInGame& FlowInGame::AttachFlowPrefabName(std::string scenePrefabName) {
    _flowPrefabName = std::move(scenePrefabName);
    return *this;
}

FlowInGame& FlowInGame::AttachGameSceneManager(GameSceneManager* gameSceneManager) {
    _gameSceneManager = gameSceneManager;
    return *this;
}

FlowInGame& FlowInGame::AttachUserData(std::shared_ptr<userdata::IUserData> userData) {
    _userData = std::move(userData);
    return *this;
}

FlowInGame& FlowInGame::AttachLevelDesignData(std::shared_ptr<const LevelDesignData> lvDesignData) {
    _levelDesignData = std::move(lvDesignData);
    return *this;
}

FlowInGame& FlowInGame::AttachEffectCamera(engine::Camera* effectCamera) {
    _effectCamera = effectCamera;
    return *this;
}

FlowInGame& FlowInGame::AttachVfxManager(ui::VfxManager* vfxManager) {
    _vfxManager = vfxManager;
    return *this;
}

FlowInGame& FlowInGame::AttachStageClearEffectAPI(InGameFlowBehaviour::StageClearAPI playStageClear) {
    _stageClearVfxPlayAPI = std::move(playStageClear);
    return *this;
}

engine::Component* FlowInGame::FlowComponent() const { return _flowBehaviour.Get(); }

// Publishes the message as a NullReferenceError, unless the stream is already disposed, and
// answers false so that Initialize can return the call directly. The manager does not run a flow
// whose Initialize answered false.
bool FlowInGame::Fail(const char* message) {
    if (_onFinishedInitialize && !_onFinishedInitialize->IsDisposed())
        _onFinishedInitialize->OnError(std::make_exception_ptr(NullReferenceError(message)));
    return false;
}

bool FlowInGame::Initialize() {
    engine::GameObject* prefab = _world.GetResources().LoadTemplate(_flowPrefabName);
    if (!prefab) return Fail("[FlowInGame][Initialize] Resources.Load error");
    engine::GameObject& copy = _world.Instantiate(*prefab);
    if (!copy.GetScene()) return Fail("[FlowInGame][Initialize] Instantiate Scene error");
    _flowBehaviour = copy.GetComponent<InGameFlowBehaviour>();
    if (!_flowBehaviour)
        return Fail("[FlowInGame][Initialize] Not found inGame scene component on instantiated GameObject");

    // Every result request of the view becomes one publication of this flow, until the view is detached.
    auto requests = std::make_shared<InGameFlowBehaviour::ResultRequestSubject>();
    // Weak, so that the callbacks do not own the flow; a strong pointer could keep it alive
    // through its own subscriptions.
    std::weak_ptr<FlowInGame> weakSelf = SelfAs<FlowInGame>();
    _subscriptions.Add(requests->Subscribe([weakSelf](InGameFlowBehaviour*) {
        if (auto self = weakSelf.lock(); self && !self->IsDisposed()) self->_onGoToResultSubject->OnNext(self);
    }));
    _flowBehaviour->AttachRequestedResultShowSubject(requests);

    std::optional<std::string> sceneName;
    if (!GetNextSceneInfo(_userData.get(), _levelDesignData.get(), sceneName))
        return Fail("[FlowInGame][Initialize] Load target scene name is null or empty.");
    // GetNextSceneInfo answered true, so _userData is not null and sceneName holds a nonempty
    // name; both are dereferenced without another check.
    _world.GetLog().Info(fmt::format("[LV] {0} [SceneName] {1}", _userData->GameLv(), *sceneName));

    // A load that ends after this flow was replaced finds nobody to tell.
    auto sceneLoad = std::make_shared<engine::Subject<std::string>>();
    _subscriptions.Add(sceneLoad->Subscribe(
        [weakSelf](const std::string& loaded) {
            if (auto self = weakSelf.lock(); self && !self->IsDisposed()) self->OnSceneLoaded(loaded);
        },
        [weakSelf](std::exception_ptr error) {
            if (auto self = weakSelf.lock(); self && !self->IsDisposed()) self->_onLoadedScene->OnError(error);
        }));
    _flowBehaviour->AttachStageClearAPI(_stageClearVfxPlayAPI);
    if (!_gameSceneManager) return Fail("[FlowInGame][Initialize] GameSceneManager is missing");
    // Requested only after both handlers are subscribed, so a load that reports at once is still
    // heard.
    _gameSceneManager->AppendScene(*sceneName, sceneLoad);
    _onFinishedInitialize->OnNext(SelfAs<FlowInGame>());
    return true;
}

void FlowInGame::OnSceneLoaded(const std::string& loadedSceneName) {
    if (_vfxManager && _vfxManager->Fade()) _vfxManager->Fade()->HideFadeMask();
    // Stored before the publication below, because the manager's handler reads BindSceneName to
    // activate the scene and returns early without it.
    _bindSceneName = loadedSceneName;
    StackOnMainCamera(_world, _effectCamera.Get());
    _onLoadedScene->OnNext(SelfAs<FlowInGame>());
}

// Stops at the first match. Inactive objects, objects without a camera and cameras that are not of
// the base type are passed over; with no effect camera or no match, nothing changes.
void FlowInGame::StackOnMainCamera(engine::World& world, engine::Camera* effectCamera) {
    if (!effectCamera) return;
    for (engine::GameObject* candidate : world.FindGameObjectsWithTag("MainCamera")) {
        if (!candidate || !candidate->ActiveSelf()) continue;
        auto* camera = candidate->GetComponent<engine::Camera>();
        if (!camera || camera->renderType != engine::eCameraRenderType::Base) continue;
        camera->cameraStack.emplace_back(effectCamera);
        return;
    }
}

// Disposing the flow leaves the view's object in place, so whoever ends the level must call this
// or destroy the component given by FlowComponent.
void FlowInGame::DestroyInGamePrefab() { CommonUtility::SafeDestroyGameObject(_flowBehaviour.Get()); }

void FlowInGame::DisposeFlow() {
    // The view can outlive the flow, so it is detached first. The subscriptions end next, before
    // the streams their callbacks publish into are disposed.
    if (_flowBehaviour) _flowBehaviour->DetachRequestedResultShowSubject();
    _subscriptions.Dispose();
    DisposeIfPresent(_onFinishedInitialize);
    DisposeIfPresent(_onLoadedScene);
    DisposeIfPresent(_onGoToResultSubject);
}

}  // namespace flow
