#pragma once
// The flow of playing one level: places the in-game view, loads the level's scene additively and, once it has
// loaded, uncovers the screen, stacks the effect camera onto the level's camera and tells the manager. While the
// level is played, the view's result request becomes this flow's go-to-result stream.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/World.h"
#include "flow/Flow.h"
#include "flow/InGameFlowBehaviour.h"

class LevelDesignData;
namespace userdata {
class IUserData;
}
namespace ui {
class VfxManager;
}

namespace flow {

class GameSceneManager;

class FlowInGame final : public Flow, public IFlowBehaviourBinder, public ISceneNameBinder {
public:
    using FlowSubject = engine::Subject<std::shared_ptr<FlowInGame>>;

    explicit FlowInGame(engine::World& world);

    FlowInGame& AttachFlowPrefabName(std::string scenePrefabName);
    FlowInGame& AttachGameSceneManager(GameSceneManager* gameSceneManager);
    FlowInGame& AttachUserData(std::shared_ptr<userdata::IUserData> userData);
    FlowInGame& AttachLevelDesignData(std::shared_ptr<const LevelDesignData> lvDesignData);
    FlowInGame& AttachEffectCamera(engine::Camera* effectCamera);
    FlowInGame& AttachVfxManager(ui::VfxManager* vfxManager);
    FlowInGame& AttachStageClearEffectAPI(InGameFlowBehaviour::StageClearAPI playStageClear);

    const std::shared_ptr<FlowSubject>& OnGoToResult() const { return _onGoToResultSubject; }
    const std::shared_ptr<FlowSubject>& OnFinishedInitialize() const { return _onFinishedInitialize; }
    const std::shared_ptr<FlowSubject>& OnLoadedScene() const { return _onLoadedScene; }

    engine::Component* FlowComponent() const override;
    const std::optional<std::string>& BindSceneName() const override { return _bindSceneName; }
    bool IsLockedPlayerInteraction() const { return _isLockedPlayerInteraction; }
    void UnlockPlayerInteraction() { _isLockedPlayerInteraction = false; }

    bool Initialize() override;
    // The flow's work is driven by the scene load and the view.
    void Run() override {}
    void Finished() override {}
    const char* FlowName() const override { return "FlowInGame"; }
    // Destroys the view's object.
    void DestroyInGamePrefab();

    // Appends `effectCamera` to the overlay stack of the first active base camera tagged "MainCamera".
    static void StackOnMainCamera(engine::World& world, engine::Camera* effectCamera);

protected:
    void DisposeFlow() override;

private:
    bool Fail(const char* message);
    void OnSceneLoaded(const std::string& loadedSceneName);

    engine::World& _world;
    std::string _flowPrefabName;
    engine::Ref<InGameFlowBehaviour> _flowBehaviour;
    GameSceneManager* _gameSceneManager = nullptr;
    std::shared_ptr<userdata::IUserData> _userData;
    std::shared_ptr<const LevelDesignData> _levelDesignData;
    std::optional<std::string> _bindSceneName;
    std::shared_ptr<FlowSubject> _onGoToResultSubject;
    std::shared_ptr<FlowSubject> _onFinishedInitialize;
    std::shared_ptr<FlowSubject> _onLoadedScene;
    InGameFlowBehaviour::StageClearAPI _stageClearVfxPlayAPI;
    engine::Ref<engine::Camera> _effectCamera;
    engine::Ref<ui::VfxManager> _vfxManager;
    // The view's result requests and the scene load; they end with the flow.
    engine::CompositeDisposable _subscriptions;
    bool _isLockedPlayerInteraction = false;
};

}  // namespace flow
