#pragma once
// Drives the game from start to end as a chain of flows: boot, level start, play, result, retry, home and the
// title. It starts the boot flow before its first frame and from then on reacts to the streams of the flows and of
// the in-game controllers; each reaction starts the next flow, loads or unloads a level scene, or fades the screen.
// An error that stops the chain is written as one log line naming the current flow and the error.
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "flow/Flow.h"

class LevelDesignData;
namespace userdata {
class IUserData;
class SaveManagerBehaviour;
}  // namespace userdata
namespace ui {
class SettingsPanel;
class SoundManager;
class VfxManager;
}  // namespace ui

namespace flow {

class FlowInGame;
class FlowTitle;
class GameSceneManager;
class ResidentUIManager;

class FlowManagerBehaviour : public engine::ComponentT<FlowManagerBehaviour> {
public:
    static constexpr const char* kInGamePrefabName = "InGameFlow";
    // The notice (common/PlayerNotices.h) of a start over that could not keep the previous player, and how many
    // unscaled seconds it stays.
    static constexpr const char* kStartOverNotice = "start-over";
    static constexpr double kStartOverNoticeSeconds = 10.0;
    static constexpr const char* kResultOverlayName = "[SceneOverlay]Result";

    FlowManagerBehaviour() = default;
    // A copy takes the scene's settings; its flows and streams start afresh.
    FlowManagerBehaviour(const FlowManagerBehaviour& other);

    // Set in the scene; the last three fall back to the components on the manager's own object.
    std::shared_ptr<const LevelDesignData> lvDesignData;
    engine::Ref<ui::SoundManager> soundManager;
    engine::Ref<userdata::SaveManagerBehaviour> saveManagerBehaviour;
    engine::Ref<ui::VfxManager> vfxManager;
    engine::Ref<ResidentUIManager> residentUIManager;
    // Opened by the title's and the pause menu's settings buttons; its confirmed start over is carried out here.
    engine::Ref<ui::SettingsPanel> settingsPanel;

    // Shows the player's level (1-based) and tokens in the resident labels.
    void RedrawResidentUI();
    // Tester hooks; they change nothing.
    void DebugUserTokenReset() {}
    void DebugUserLevelReset() {}
    void DebugUserRecentCompletedReset() {}
    void DebugUserReset() {}
    static const char* GetNextInGamePrefabName() { return kInGamePrefabName; }

    // What the chain holds now, for tests and the snapshot.
    const std::shared_ptr<Flow>& CurrentFlow() const { return _currentFlow; }
    const std::shared_ptr<userdata::IUserData>& UserData() const { return _userData; }
    const std::optional<std::string>& CurrentLoadedSceneName() const { return _currentLoadedSceneName; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A level left by quitting ends its attempt, as a trip home would.
    void OnApplicationQuit() override;

private:
    // The flow primitives.
    void ChangeFlowTo(std::shared_ptr<Flow> flow);
    void TryRunFlowAfterInitialize();
    void SetCurrentScene(std::shared_ptr<Flow> binder) { _currentFlowBinder = std::move(binder); }
    void DisposeCurrentSceneBinder();
    void SetBufferingFlowBehaviour(engine::Component* component) { _flowSceneComponent = component; }
    void ClearBufferingFlowBehaviour() { _flowSceneComponent = nullptr; }
    void SetCurrentLoadedSceneName(std::optional<std::string> sceneName) {
        _currentLoadedSceneName = std::move(sceneName);
    }

    void StartBootApplicationFlow(std::function<void()> nextFlowAction, bool startOver = false);
    // Keeps the previous save aside, makes a new player by the boot's path and plays the first level.
    void StartOver();
    void OpenSettingsPanel();
    void StartSendTracingLevelStartedEventFlow();
    void StartInGameFlow();
    void StartInterstitialAd();
    void StartAppendResult();
    void StartTitleFlow();
    void StartSendTracingLevelCompletedEventFlow();
    void StartSendTrackingLevelFailedEventFlow(bool withRetry);
    // Plays the level again, or goes to the title; `countAttempt` ends the attempt in play (one left from the
    // pause menu), while a failed one was counted when its failure was reported.
    void RetryInGame(bool countAttempt);
    void GoToHome(bool countAttempt);
    void CountEndedAttempt();

    void OnInGameSceneLoaded(const std::shared_ptr<FlowInGame>& flow);
    void OnTitleSceneLoaded(const std::shared_ptr<Flow>& flow);
    void OnResultFinished(bool gotoHome);
    void OnSuccess(const std::shared_ptr<FlowInGame>& flow);
    void ShowFadeMask(std::function<void()> onComplete);
    // Makes the system scene active again and starts unloading the level or title scene.
    void LeaveLoadedScene();
    void ReportChainError(const std::exception_ptr& error);
    // Keeps a subscription on a stream of the flow being set up until that flow stops being current.
    void KeepWhileCurrent(engine::Subscription subscription) {
        _nextFlowSubscriptions.push_back(std::move(subscription));
    }
    // Runs `action`; an error that escapes it stops the chain and is reported.
    template <class F>
    void Guarded(F&& action) {
        try {
            action();
        } catch (...) {
            ReportChainError(std::current_exception());
        }
    }

    std::shared_ptr<GameSceneManager> _gameSceneManager;
    std::optional<std::string> _currentLoadedSceneName;
    std::shared_ptr<userdata::IUserData> _userData;
    engine::Ref<engine::Component> _flowSceneComponent;
    std::shared_ptr<Flow> _currentFlow;
    std::shared_ptr<Flow> _currentFlowBinder;
    std::shared_ptr<engine::Subject<bool>> _resultFinishedSubject;
    // Subscriptions on the streams of the flow being set up, and of the current flow: they end when that flow
    // stops being current. Those on a controller's streams end with the controller.
    std::vector<engine::Subscription> _nextFlowSubscriptions;
    std::vector<engine::Subscription> _currentFlowSubscriptions;
};

}  // namespace flow
