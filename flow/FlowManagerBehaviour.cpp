/*
 * Each step of the chain is set up the same way: create the flow, attach its inputs, subscribe to
 * its streams through KeepWhileCurrent, then call ChangeFlowTo and TryRunFlowAfterInitialize, in
 * that order. A subscriber usually starts the next step, so several steps can run nested in one
 * call stack. Retry, home and the result overlay share _resultFinishedSubject, and
 * OnResultFinished turns its bool into the title or another level start. The boot flow has to
 * deliver _userData before a level event is set up, because the event steps read it without a
 * check. Callbacks that can run outside the caller's stack wrap their work in Guarded, which logs
 * an error and leaves the chain where it stopped.
 */
#include "flow/FlowManagerBehaviour.h"

#include <fmt/format.h>

#include <filesystem>
#include <utility>

#include "common/CommonUtility.h"
#include "common/DefineScene.h"
#include "common/PlayerNotices.h"
#include "common/SaturatingMath.h"
#include "config/LevelDesignData.h"
#include "engine/RxFrame.h"
#include "engine/World.h"
#include "flow/FlowBootApplication.h"
#include "flow/FlowInGame.h"
#include "flow/FlowInterstitialAd.h"
#include "flow/FlowLevelEvents.h"
#include "flow/FlowResultUiAppend.h"
#include "flow/FlowTitle.h"
#include "flow/GameSceneManager.h"
#include "flow/ResidentUIManager.h"
#include "flow/TitleSceneBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "ingame/InGameBehaviour.h"
#include "ui/OptionMenu.h"
#include "ui/SettingsPanel.h"
#include "ui/SoundManager.h"
#include "ui/VfxManager.h"
#include "userdata/PlayerRankConfig.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace flow {

namespace {

// LeaveLoadedScene makes this scene active while a level or title scene unloads.
const std::string kSystemScene(Define::Scene::SystemSceneName);

}  // namespace

// The private members are left out of the list, so they begin empty and Awake builds the scene
// manager and result stream anew. A new public scene setting has to be added here by hand, or a
// copy gets its default instead.
FlowManagerBehaviour::FlowManagerBehaviour(const FlowManagerBehaviour& other)
    : ComponentT<FlowManagerBehaviour>(other),
      lvDesignData(other.lvDesignData),
      soundManager(other.soundManager),
      saveManagerBehaviour(other.saveManagerBehaviour),
      vfxManager(other.vfxManager),
      residentUIManager(other.residentUIManager),
      settingsPanel(other.settingsPanel) {}

void FlowManagerBehaviour::Awake() {
    _gameSceneManager = std::make_shared<GameSceneManager>(GetWorld());
    _resultFinishedSubject = std::make_shared<engine::Subject<bool>>();
    // A reference set in the scene wins; the lookup on the manager's own object fills in only what
    // was left empty.
    if (!saveManagerBehaviour) saveManagerBehaviour = GetComponent<userdata::SaveManagerBehaviour>();
    if (!vfxManager) vfxManager = GetComponent<ui::VfxManager>();
    if (!residentUIManager) residentUIManager = GetComponent<ResidentUIManager>();
    // Owned by the component and not kept with KeepWhileCurrent, because this stream has to
    // outlive every single flow: a retry, a trip home and the result overlay all use the same
    // subject over the whole run.
    Own(_resultFinishedSubject->Subscribe([this](bool gotoHome) { Guarded([&] { OnResultFinished(gotoHome); }); }));
    if (settingsPanel) Own(settingsPanel->OnStartOverConfirmed()->Subscribe([this] { Guarded([&] { StartOver(); }); }));
}

void FlowManagerBehaviour::Start() {
    // Everything from boot to the start of the first level's load runs inside this call.
    Guarded([this] { StartBootApplicationFlow([this] { StartSendTracingLevelStartedEventFlow(); }); });
}

// The callbacks capture a raw this, so they must end with the manager even if a stream lives on.
// The second list holds entries when the setup of a flow stopped before ChangeFlowTo.
void FlowManagerBehaviour::OnDestroy() {
    for (auto& subscription : _currentFlowSubscriptions) subscription->Dispose();
    for (auto& subscription : _nextFlowSubscriptions) subscription->Dispose();
}

void FlowManagerBehaviour::OnApplicationQuit() {
    // A null current flow also fails the cast, so quitting before boot has finished, or on the
    // title, counts nothing.
    if (!_userData || !std::dynamic_pointer_cast<FlowInGame>(_currentFlow)) return;
    const auto* level = GetWorld().FindObjectOfType<ingame::BrinvaleController>();
    if (!level || !level->AttemptInPlay()) return;
    // Counted before the flush below, so that the final write includes the new count.
    CountEndedAttempt();
    // The save manager may have written at this quit already.
    if (saveManagerBehaviour) saveManagerBehaviour->FlushAllBuffer();
}

// Names the flow that is current when the error arrives. If a step had already been replaced
// before its subscriber failed, the log names the replacement. Nothing is rethrown and no other
// flow is started.
void FlowManagerBehaviour::ReportChainError(const std::exception_ptr& error) {
    const char* flowName = _currentFlow ? _currentFlow->FlowName() : "no flow";
    GetWorld().GetLog().Error(fmt::format("[FlowManagerBehaviour] {} stopped: {}", flowName, ErrorText(error)));
}

// --- flow primitives

void FlowManagerBehaviour::ChangeFlowTo(std::shared_ptr<Flow> flow) {
    // The previous flow may still be publishing further up the stack; the value it publishes keeps it alive.
    if (_currentFlow) _currentFlow->Dispose();
    // The exchange puts the new flow's subscriptions in place before the loop ends those of the
    // old flow. This is why KeepWhileCurrent comes before ChangeFlowTo: a subscription added
    // afterwards would wait in the next list, join the following flow and end one flow too late.
    for (auto& subscription : std::exchange(_currentFlowSubscriptions, std::move(_nextFlowSubscriptions)))
        subscription->Dispose();
    // A moved-from vector is valid but its contents are not specified, so it is emptied explicitly
    // before the next flow is set up.
    _nextFlowSubscriptions.clear();
    _currentFlow = std::move(flow);
    GetWorld().SetCurrentFlowName(_currentFlow ? _currentFlow->FlowName() : "");
}

void FlowManagerBehaviour::TryRunFlowAfterInitialize() {
    // The local copy keeps the flow alive while its own Initialize may replace _currentFlow. When
    // Initialize returns false, the flow stays current but is not run.
    std::shared_ptr<Flow> flow = _currentFlow;
    if (!flow || !flow->Initialize()) return;
    // Initialize may already have moved the chain on.
    if (_currentFlow) _currentFlow->Run();
}

// The binder is held apart from _currentFlow because a level stays bound while an ad or the result
// overlay is the current flow. By the time it is released here, ChangeFlowTo has often disposed
// the same flow already, so a flow's Dispose has to bear a second call.
void FlowManagerBehaviour::DisposeCurrentSceneBinder() {
    if (!_currentFlowBinder) return;
    _currentFlowBinder->Dispose();
    _currentFlowBinder.reset();
}

// --- the chain

void FlowManagerBehaviour::StartBootApplicationFlow(std::function<void()> nextFlowAction, bool startOver) {
    // Created here and handed to the flow, so the subscription is in place before Initialize or
    // Run can publish a player.
    auto userDataSubject = std::make_shared<FlowBootApplication::UserDataSubject>();
    KeepWhileCurrent(userDataSubject->Subscribe([this](const std::shared_ptr<userdata::IUserData>& userData) {
        // On a start over this replaces the previous player; until then the old one stays in
        // _userData.
        _userData = userData;
        // The title screen shows the rank, so the player carries the rank table from the start.
        if (auto* user = dynamic_cast<userdata::User*>(userData.get())) {
            user->AttachLog(GetWorld().GetLog());
            auto ranks =
                GetWorld().GetResources().Load<userdata::PlayerRankConfig>(userdata::PlayerRankConfig::ResourcePath);
            if (ranks) user->RegisterPlayerRankConfig(ranks);
            // A save from a damaged or hand-edited file still starts a level that plays.
            user->ClampToSoundValues({.stagesOf =
                                          [design = lvDesignData](int level) {
                                              // Levels beyond the table wrap round: with 10
                                              // designed levels, level 23 uses the stages of index
                                              // 3. The check for zero levels also keeps the
                                              // remainder from dividing by zero, and gives 0
                                              // stages when there is no table.
                                              const int levels = design ? design->GetLvLength() : 0;
                                              return levels > 0 ? design->GetStageLength(level % levels) : 0;
                                          },
                                      .ranks = ranks ? static_cast<int>(ranks->Ranks().size()) : 0});
        }
        // Comes after the clamp, so the labels show the values the player goes on with.
        RedrawResidentUI();
    }));
    auto finishedSubject = std::make_shared<FlowBootApplication::FinishedSubject>();
    KeepWhileCurrent(
        finishedSubject->Subscribe([next = std::move(nextFlowAction)](const std::shared_ptr<FlowBootApplication>&) {
            if (next) next();
        }));
    auto flow = std::make_shared<FlowBootApplication>();
    flow->AttachSubjectChangedUserData(userDataSubject)
        .AttachSubjectFinished(finishedSubject)
        .AttachSaveManagerBehaviour(saveManagerBehaviour.Get())
        .AttachResidentUIManager(residentUIManager.Get())
        .AttachStartOver(startOver);
    ChangeFlowTo(flow);
    TryRunFlowAfterInitialize();
}

// The step finishes inside its own Run, so the level flow is set up before this call returns. Once
// StartInGameFlow has replaced the step, an error passes through RunGuarded unchanged and reaches
// the Guarded call further up.
void FlowManagerBehaviour::StartSendTracingLevelStartedEventFlow() {
    auto flow = std::make_shared<FlowLevelStartedEvent>();
    flow->AttachEventType(TrackingEventType::LevelStarted)
        .AttachEventKey(_userData->GetTrackingLevel())
        .AttachLvTryCount(_userData->GetLevelTryNum());
    KeepWhileCurrent(flow->OnFinishedObserver()->Subscribe([this](const std::shared_ptr<FlowLevelStartedEvent>&) {
        RedrawResidentUI();
        StartInGameFlow();
    }));
    ChangeFlowTo(flow);
    TryRunFlowAfterInitialize();
}

void FlowManagerBehaviour::StartInGameFlow() {
    ui::VfxManager* vfx = vfxManager.Get();
    // The result overlay switches the effects object off when it is disposed, so each level start
    // switches it on again.
    if (vfx) CommonUtility::Activate(&vfx->GetGameObject());
    auto flow = std::make_shared<FlowInGame>(GetWorld());
    // The effect callback holds a Ref and tests it when called, since it may run long after this
    // method has returned.
    engine::Ref<ui::VfxManager> vfxRef = vfx;
    flow->AttachFlowPrefabName(GetNextInGamePrefabName())
        .AttachGameSceneManager(_gameSceneManager.get())
        .AttachLevelDesignData(lvDesignData)
        .AttachUserData(_userData)
        .AttachEffectCamera(vfx ? vfx->GetEffectCamera() : nullptr)
        .AttachStageClearEffectAPI([vfxRef](const glm::vec3& offset) {
            if (vfxRef) vfxRef->PlayStageClear(offset);
        })
        .AttachVfxManager(vfx);
    // Interaction is unlocked while the level flow is still current, because StartInterstitialAd
    // replaces and disposes it.
    KeepWhileCurrent(flow->OnGoToResult()->Subscribe([this](const std::shared_ptr<FlowInGame>& inGame) {
        Guarded([&] {
            inGame->UnlockPlayerInteraction();
            StartInterstitialAd();
        });
    }));
    KeepWhileCurrent(flow->OnFinishedInitialize()->Subscribe([this](const std::shared_ptr<FlowInGame>& inGame) {
        // The old binder is disposed before the new one takes its place; SetCurrentScene alone
        // would only drop the reference. The component stored last lets OnResultFinished find and
        // destroy the flow's scene object.
        DisposeCurrentSceneBinder();
        SetCurrentScene(inGame);
        SetBufferingFlowBehaviour(inGame ? inGame->FlowComponent() : nullptr);
    }));
    KeepWhileCurrent(flow->OnLoadedScene()->Subscribe(
        [this](const std::shared_ptr<FlowInGame>& inGame) { Guarded([&] { OnInGameSceneLoaded(inGame); }); },
        // A level that does not load leaves the screen as it is; the player must at least find out why.
        [this](std::exception_ptr error) { ReportChainError(error); }));
    ChangeFlowTo(flow);
    TryRunFlowAfterInitialize();
}

// A flow without a scene name gets none of the hooks below, and the loaded scene name keeps its
// earlier value.
void FlowManagerBehaviour::OnInGameSceneLoaded(const std::shared_ptr<FlowInGame>& flow) {
    const auto& name = flow->BindSceneName();
    if (!name || name->empty()) return;
    GetWorld().SetActiveScene(*name);
    SetCurrentLoadedSceneName(*name);
    // The pause menu's settings button opens the settings panel over it; the subscription ends with the menu.
    for (ui::OptionMenu* menu : GetWorld().FindObjectsOfType<ui::OptionMenu>(true))
        if (menu && menu->settingsButton)
            engine::AddTo(menu->OnClickedSettingsButton()->Subscribe([this] { OpenSettingsPanel(); }),
                          menu->GetGameObject());
    for (ingame::InGameBehaviour* controller : GetWorld().FindObjectsOfType<ingame::InGameBehaviour>()) {
        if (!controller) continue;
        controller->AttachUserData(_userData);
        controller->AttachSoundManager(soundManager.Get());
        // The subscriptions end with the controller, that is with its level scene.
        engine::GameObject& owner = controller->GetGameObject();
        // The callback holds the flow by shared pointer, because OnSuccess still has to destroy
        // its prefab after the fade.
        engine::AddTo(
            controller->SuccessCompletedAsObservable()->Subscribe([this, flow] { Guarded([&] { OnSuccess(flow); }); }),
            owner);
        // A phone may end the app at any moment: the stage reached is kept as soon as it is reached.
        engine::AddTo(controller->StageClearedAsObservable()->Subscribe([this] {
            if (saveManagerBehaviour) saveManagerBehaviour->FlushAllBuffer();
        }),
                      owner);
        // A failed attempt was counted when the failure was reported; one left from the pause menu ends here.
        engine::AddTo(controller->RetryAsObservable()->Subscribe([this](bool byFailedDialog) {
            // The flag is copied into the inner callback, since the fade may complete after this
            // handler has returned.
            ShowFadeMask([this, byFailedDialog] {
                if (byFailedDialog)
                    StartSendTrackingLevelFailedEventFlow(true);
                else
                    RetryInGame(true);
            });
        }),
                      owner);
        engine::AddTo(controller->ReturnToHomeAsObservable()->Subscribe([this](bool byFailedDialog) {
            ShowFadeMask([this, byFailedDialog] {
                if (byFailedDialog)
                    StartSendTrackingLevelFailedEventFlow(false);
                else
                    GoToHome(true);
            });
        }),
                      owner);
    }
}

// The action is guarded on its own because the mask may call it later, when no caller's Guarded is
// left on the stack. Without a mask it runs at once, so callers must not rely on it being delayed.
void FlowManagerBehaviour::ShowFadeMask(std::function<void()> onComplete) {
    auto guarded = [this, onComplete = std::move(onComplete)] { Guarded(onComplete); };
    ui::FadeMask* fade = vfxManager ? vfxManager->Fade() : nullptr;
    if (fade)
        fade->ShowFadeMask(guarded);
    else
        guarded();
}

void FlowManagerBehaviour::OnSuccess(const std::shared_ptr<FlowInGame>& flow) {
    // Every later fade of the run stays white.
    if (vfxManager && vfxManager->Fade()) vfxManager->Fade()->SetColor(glm::vec4(1.0f));
    // A won level goes straight to the next level's start, without OnResultFinished. Progress is
    // flushed before the scene is left, so it is written even if the next level fails to load.
    ShowFadeMask([this, flow] {
        flow->DestroyInGamePrefab();
        if (saveManagerBehaviour) saveManagerBehaviour->FlushAllBuffer();
        LeaveLoadedScene();
        StartSendTracingLevelStartedEventFlow();
    });
}

void FlowManagerBehaviour::LeaveLoadedScene() {
    // Another scene becomes active first, so that the scene being unloaded is not the active one.
    GetWorld().SetActiveScene(kSystemScene);
    // Nothing to unload when no level or title scene has finished loading.
    if (_currentLoadedSceneName && GetWorld().GetSceneByName(*_currentLoadedSceneName))
        GetWorld().UnloadSceneAsync(*_currentLoadedSceneName);
    // Cleared at once although the unload runs on, so a second call before the next load unloads
    // nothing.
    _currentLoadedSceneName.reset();
}

// The event takes the level and try count as they stand at setup. Its subscriber then passes false
// to RetryInGame or GoToHome, so the failed attempt is not counted twice.
void FlowManagerBehaviour::StartSendTrackingLevelFailedEventFlow(bool withRetry) {
    auto flow = std::make_shared<FlowLevelFailedEvent>();
    flow->AttachEventType(TrackingEventType::LevelFailed)
        .AttachEventKey(_userData->GetTrackingLevel())
        .AttachEventAttemptNum(_userData->GetLevelTryNum());
    KeepWhileCurrent(
        flow->OnFinishedSubject()->Subscribe([this, withRetry](const std::shared_ptr<FlowLevelFailedEvent>&) {
            if (withRetry)
                RetryInGame(false);
            else
                GoToHome(false);
        }));
    ChangeFlowTo(flow);
    TryRunFlowAfterInitialize();
}

void FlowManagerBehaviour::CountEndedAttempt() {
    // A plain addition would overflow at the top of the int range.
    _userData->SetLevelTryNum(common::SaturatingAdd(_userData->GetLevelTryNum(), 1));
}

void FlowManagerBehaviour::RetryInGame(bool countAttempt) {
    LeaveLoadedScene();
    // Has to come before the result stream is published, because that starts the next level event
    // within the same call and the event reads the count. With a count of 2, a restart from the
    // pause menu reports 3, while one from the failed dialog leaves the count alone.
    if (countAttempt) CountEndedAttempt();
    // From the pause menu this finishes the level flow. After a failed attempt the current flow is
    // FlowLevelFailedEvent, whose Finished is empty; if it published there, it would call this
    // method again.
    if (_currentFlow) _currentFlow->Finished();
    _resultFinishedSubject->OnNext(false);
}

void FlowManagerBehaviour::GoToHome(bool countAttempt) {
    LeaveLoadedScene();
    if (countAttempt) CountEndedAttempt();
    if (_currentFlow) _currentFlow->Finished();
    // True leads OnResultFinished to the title; RetryInGame sends false to play again.
    _resultFinishedSubject->OnNext(true);
}

void FlowManagerBehaviour::OnResultFinished(bool gotoHome) {
    // The object is destroyed before the reference to it is cleared, and both happen before the
    // next flow can store its own component.
    CommonUtility::SafeDestroyGameObject(_flowSceneComponent.Get());
    ClearBufferingFlowBehaviour();
    if (gotoHome)
        StartTitleFlow();
    else
        StartSendTracingLevelStartedEventFlow();
    if (vfxManager) vfxManager->InactivateConfettiCannon();
}

void FlowManagerBehaviour::StartInterstitialAd() {
    auto adState = std::make_shared<FlowInterstitialAd::AdStateSubject>();
    KeepWhileCurrent(adState->Subscribe([this](const std::shared_ptr<FlowInterstitialAd>& ad) {
        // The result overlay follows a Skipped ad; other states start nothing here.
        if (ad && ad->ResultAd() == FlowInterstitialAd::eInterstitialAdResult::Skipped) StartAppendResult();
    }));
    auto flow = std::make_shared<FlowInterstitialAd>();
    flow->AttachAdStateSubject(adState);
    ChangeFlowTo(flow);
    TryRunFlowAfterInitialize();
}

void FlowManagerBehaviour::StartAppendResult() {
    auto flow = std::make_shared<FlowResultUiAppend>(GetWorld());
    flow->AttachScenePrefabName(kResultOverlayName)
        .AttachVfxManager(vfxManager.Get())
        .AttachFinishedSubject(_resultFinishedSubject);
    ChangeFlowTo(flow);
    TryRunFlowAfterInitialize();
}

void FlowManagerBehaviour::StartTitleFlow() {
    ui::VfxManager* vfx = vfxManager.Get();
    auto flow = std::make_shared<FlowTitle>(GetWorld());
    flow->AttachSaveManagerBehaviour(saveManagerBehaviour.Get())
        .AttachResidentUIManager(residentUIManager.Get())
        .AttachUserData(_userData)
        .AttachEffectCamera(vfx ? vfx->GetEffectCamera() : nullptr)
        .AttachGameSceneManager(_gameSceneManager.get())
        .AttachVfxManager(vfx)
        .AttachLevelDesignData(lvDesignData);
    KeepWhileCurrent(
        flow->InitializeFinishedSubject()->Subscribe([this](const std::shared_ptr<IFlowBehaviourBinder>& binder) {
            DisposeCurrentSceneBinder();
            // The binder interface is cast across to Flow; a binder that is not a Flow leaves no
            // scene binder to dispose.
            SetCurrentScene(std::dynamic_pointer_cast<Flow>(binder));
            SetBufferingFlowBehaviour(binder ? binder->FlowComponent() : nullptr);
        }));
    KeepWhileCurrent(flow->FinishedSubject()->Subscribe([this](const std::shared_ptr<IFlowBehaviourBinder>&) {
        CommonUtility::SafeDestroyGameObject(_flowSceneComponent.Get());
        ClearBufferingFlowBehaviour();
    }));
    KeepWhileCurrent(flow->LoadedSceneSubject()->Subscribe(
        [this](const std::shared_ptr<Flow>& loaded) { Guarded([&] { OnTitleSceneLoaded(loaded); }); },
        [](std::exception_ptr) {}));
    KeepWhileCurrent(flow->TapGoToInGameObserver()->Subscribe([this](const std::shared_ptr<FlowTitle>& title) {
        Guarded([&] {
            LeaveLoadedScene();
            // Unlocked before the next step starts, since that step's ChangeFlowTo disposes the
            // title flow.
            title->UnlockPlayerInteraction();
            StartSendTracingLevelStartedEventFlow();
        });
    }));
    auto unlock = [](const std::shared_ptr<FlowTitle>& title) { title->UnlockPlayerInteraction(); };
    KeepWhileCurrent(flow->TapGoToSettingObserver()->Subscribe([this](const std::shared_ptr<FlowTitle>& title) {
        OpenSettingsPanel();
        title->UnlockPlayerInteraction();
    }));
    KeepWhileCurrent(flow->TapGoToSkinObserver()->Subscribe(unlock));
    KeepWhileCurrent(flow->TapGoToShopObserver()->Subscribe(unlock));
    ChangeFlowTo(flow);
    // Placed after the previous flow is disposed and before the title initializes, so what the old
    // flow released can go first.
    GetWorld().GetResources().UnloadUnusedAssets();
    TryRunFlowAfterInitialize();
}

void FlowManagerBehaviour::OnTitleSceneLoaded(const std::shared_ptr<Flow>& flow) {
    // A null flow gives a null binder too, so this one test covers both cases.
    auto* binder = dynamic_cast<ISceneNameBinder*>(flow.get());
    if (!binder) return;
    const auto& name = binder->BindSceneName();
    if (!name || name->empty()) return;
    GetWorld().SetActiveScene(*name);
    SetCurrentLoadedSceneName(*name);
    auto title = std::dynamic_pointer_cast<FlowTitle>(flow);
    for (TitleSceneBehaviour* view : GetWorld().FindObjectsOfType<TitleSceneBehaviour>())
        if (view && title) title->SetupByTitleBehaviour(view);
}

void FlowManagerBehaviour::StartSendTracingLevelCompletedEventFlow() {
    auto flow = std::make_shared<FlowLevelCompletedEvent>();
    flow->AttachEventType(TrackingEventType::LevelComplete)
        .AttachEventKey(_userData->GetTrackingLevel())
        .AttachEventAttemptNum(_userData->GetLevelTryNum());
    KeepWhileCurrent(flow->OnFinished()->Subscribe([this](const std::shared_ptr<FlowLevelCompletedEvent>&) {
        _userData->SetLevelTryNum(0);
        StartInterstitialAd();
    }));
    ChangeFlowTo(flow);
    TryRunFlowAfterInitialize();
}

void FlowManagerBehaviour::OpenSettingsPanel() {
    if (settingsPanel) settingsPanel->Open();
}

// The whole exchange of players happens behind the fade mask, and a failed copy has to lift the
// mask again.
void FlowManagerBehaviour::StartOver() {
    ShowFadeMask([this] {
        // The copy comes first: should it fail, the player stays as they are, on the screen they were on, and is
        // told why.
        std::optional<std::filesystem::path> kept;
        // Only the copy is inside this try. Errors from the later steps, and exceptions not
        // derived from std::exception, go to the Guarded wrapper of ShowFadeMask.
        try {
            if (saveManagerBehaviour) kept = saveManagerBehaviour->KeepSaveAside(GetWorld().GetTime().Now());
        } catch (const std::exception& e) {
            GetWorld().GetLog().Error(fmt::format("[StartOver] the previous player could not be kept: {}", e.what()));
            PlayerNotices::Of(GetWorld())
                .Post(kStartOverNotice, "Start over did not happen: your progress could not be saved first.",
                      kStartOverNoticeSeconds);
            if (vfxManager && vfxManager->Fade()) vfxManager->Fade()->HideFadeMask();
            return;
        }
        // Everything of the old player's screen is taken down before boot runs again, including
        // the binder, which would otherwise wait for the next level to initialize.
        LeaveLoadedScene();
        CommonUtility::SafeDestroyGameObject(_flowSceneComponent.Get());
        ClearBufferingFlowBehaviour();
        DisposeCurrentSceneBinder();
        if (vfxManager) vfxManager->InactivateConfettiCannon();
        GetWorld().GetLog().Info(fmt::format("[StartOver] a new player starts at the first level; the previous save {}",
                                             kept ? "is kept as " + kept->string() : "did not exist"));
        // The true marks the boot as a start over; from here the path is the one Start uses.
        StartBootApplicationFlow([this] { StartSendTracingLevelStartedEventFlow(); }, true);
    });
}

void FlowManagerBehaviour::RedrawResidentUI() {
    if (!residentUIManager || !_userData) return;
    // Widened before adding, so the largest int does not overflow. The stored level is 0-based: 0
    // is shown as 1.
    residentUIManager->SetLevelText(std::to_string(static_cast<int64_t>(_userData->GameLv()) + 1));
    residentUIManager->SetTokenCount(std::to_string(_userData->Token()));
}

void FlowManagerBehaviour::Describe(nlohmann::json& fields) const {
    // Absent values are written as JSON null, so the fields are present before boot has finished
    // too.
    fields["loadedScene"] = _currentLoadedSceneName ? nlohmann::json(*_currentLoadedSceneName) : nlohmann::json();
    fields["userLevel"] = _userData ? nlohmann::json(_userData->GameLv()) : nlohmann::json();
    fields["tryCount"] = _userData ? nlohmann::json(_userData->GetLevelTryNum()) : nlohmann::json();
}

}  // namespace flow
