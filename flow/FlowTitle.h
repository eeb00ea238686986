/*
 * Joins a loaded scene, the view bound to it and the player data into one flow that reports to its
 * owner through streams. The owner attaches what the flow needs, subscribes, and calls Initialize;
 * once the loaded stream fires, it passes the view to SetupByTitleBehaviour, and from then on
 * presses come through. The tap streams carry the flow itself, so a subscriber can unlock the
 * screen on the object it receives. Run and Finished are empty, since events do the work after
 * Initialize.
 */
#pragma once
// The title (home) screen: loads the title scene, shows the player's rank, experience, tokens and level once
// its view is bound, and turns its buttons into streams. An interaction lock makes every button ignore presses
// while an earlier press is being handled.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/World.h"
#include "flow/Flow.h"

class LevelDesignData;
namespace userdata {
class IUserData;
class SaveManagerBehaviour;
}  // namespace userdata
namespace ui {
class VfxManager;
}

namespace flow {

class GameSceneManager;
class ResidentUIManager;
class TitleSceneBehaviour;

class FlowTitle final : public Flow, public IFlowBehaviourBinder, public ISceneNameBinder {
public:
    // The scene the title screen is built in.
    static constexpr const char* kTitleSceneName = "Title";

    using TitleSubject = engine::Subject<std::shared_ptr<FlowTitle>>;
    using BinderSubject = engine::Subject<std::shared_ptr<IFlowBehaviourBinder>>;
    using FlowSubject = engine::Subject<std::shared_ptr<Flow>>;

    // The world is kept by reference and must outlive the flow.
    explicit FlowTitle(engine::World& world);

    engine::Observable<std::shared_ptr<FlowTitle>> ResultObserver() const { return _resultSubject->AsObservable(); }
    // Fires once the fade mask has closed, or directly on the press when there is no fade.
    engine::Observable<std::shared_ptr<FlowTitle>> TapGoToInGameObserver() const {
        return _tapGotoInGameSubject->AsObservable();
    }
    // Fires on the press itself, with no fade, and with the screen already locked; the same holds
    // for the skin and shop streams.
    engine::Observable<std::shared_ptr<FlowTitle>> TapGoToSettingObserver() const {
        return _tapSettingsSubject->AsObservable();
    }
    engine::Observable<std::shared_ptr<FlowTitle>> TapGoToSkinObserver() const {
        return _tapSkinSubject->AsObservable();
    }
    engine::Observable<std::shared_ptr<FlowTitle>> TapGoToShopObserver() const {
        return _tapShopSubject->AsObservable();
    }
    // Also carries a failed load as an error, so subscribers need an error handler.
    const std::shared_ptr<FlowSubject>& LoadedSceneSubject() const { return _loadedSceneSubject; }
    // Fires inside Initialize, so a subscriber must be in place before that call.
    const std::shared_ptr<BinderSubject>& InitializeFinishedSubject() const { return _initializeFinishedSubject; }
    const std::shared_ptr<BinderSubject>& FinishedSubject() const { return _finishedSubject; }

    // Null until SetupByTitleBehaviour has bound a view.
    engine::Component* FlowComponent() const override;
    // Empty until the scene has loaded.
    const std::optional<std::string>& BindSceneName() const override { return _bindSceneName; }

    FlowTitle& AttachGameSceneManager(GameSceneManager* gameSceneManager);
    // Buttons attached here or through the next three setters are replaced by the view's own in
    // SetupByTitleBehaviour.
    FlowTitle& AttachTapGoToInGameButton(engine::Button* button);
    FlowTitle& AttachSettingsButton(engine::Button* button);
    FlowTitle& AttachSkinButton(engine::Button* button);
    FlowTitle& AttachShopButton(engine::Button* button);
    FlowTitle& AttachSaveManagerBehaviour(userdata::SaveManagerBehaviour* saveManagerBehaviour);
    FlowTitle& AttachResidentUIManager(ResidentUIManager* residentUIManager);
    // Required before SetupByTitleBehaviour, which reads the data without a null test.
    FlowTitle& AttachUserData(std::shared_ptr<userdata::IUserData> userData);
    FlowTitle& AttachEffectCamera(engine::Camera* effectCamera);
    FlowTitle& AttachVfxManager(ui::VfxManager* vfxManager);
    FlowTitle& AttachLevelDesignData(std::shared_ptr<const LevelDesignData> levelDesignData);

    bool IsLockedPlayerInteraction() const { return _isLockedPlayerInteraction; }
    // Makes the side buttons respond again; the start button stays spent once its one press has
    // been accepted.
    void UnlockPlayerInteraction() { SetLocked(false); }

    bool Initialize() override;
    // Binds the view: fills its labels from the player data and connects its buttons.
    bool SetupByTitleBehaviour(TitleSceneBehaviour* titleSceneBehaviour);
    void Run() override {}
    void Finished() override {}
    const char* FlowName() const override { return "FlowTitle"; }

    // The meter's size for the player's experience within the rank's bounds.
    static glm::vec2 MeterSize(const userdata::IUserData& user, glm::vec2 meterMaxSize);

protected:
    void DisposeFlow() override;

private:
    void OnSceneLoaded(const std::string& loadedSceneName);
    void FillLabels();
    void ConnectButtons();
    void ConnectSideButton(engine::Button* button, const std::shared_ptr<TitleSubject>& subject);
    void SetLocked(bool locked);
    void VibrateOnPress();

    engine::World& _world;
    engine::Ref<userdata::SaveManagerBehaviour> _saveManagerBehaviour;
    engine::Ref<ResidentUIManager> _residentUIManager;
    std::shared_ptr<userdata::IUserData> _user;
    std::shared_ptr<const LevelDesignData> _levelDesignData;
    std::shared_ptr<TitleSubject> _resultSubject;
    std::shared_ptr<TitleSubject> _tapGotoInGameSubject;
    std::shared_ptr<TitleSubject> _tapSettingsSubject;
    std::shared_ptr<TitleSubject> _tapSkinSubject;
    std::shared_ptr<TitleSubject> _tapShopSubject;
    std::shared_ptr<FlowSubject> _loadedSceneSubject;
    engine::Ref<engine::Button> _buttonTapGoToInGame;
    engine::Ref<engine::Button> _buttonSettings;
    engine::Ref<engine::Button> _buttonSkin;
    engine::Ref<engine::Button> _buttonShop;
    // Not owned, and used only inside Initialize, so it must be valid during that call.
    GameSceneManager* _gameSceneManager = nullptr;
    engine::Ref<TitleSceneBehaviour> _sceneBehaviour;
    std::optional<std::string> _bindSceneName;
    engine::Ref<engine::Camera> _effectCamera;
    engine::Ref<ui::VfxManager> _vfxManager;
    std::shared_ptr<BinderSubject> _initializeFinishedSubject;
    std::shared_ptr<BinderSubject> _finishedSubject;
    // Set by an accepted press and cleared through UnlockPlayerInteraction; nothing clears it by
    // itself.
    bool _isLockedPlayerInteraction = false;
    // The button subscriptions; they also end with the view's object.
    engine::CompositeDisposable _buttonSubscriptions;
    // Kept so that DisposeFlow can stop listening to a load still under way.
    engine::Subscription _sceneLoad;
};

}  // namespace flow
