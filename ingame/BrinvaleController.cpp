#include "ingame/BrinvaleController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "common/CommonUtility.h"
#include "common/SaturatingMath.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/RxFrame.h"
#include "engine/World.h"
#include "ingame/BackgroundBehaviour.h"
#include "ingame/ForDesignersWorkLink.h"
#include "ingame/GrabItemBehaviour.h"
#include "ingame/ItemBackgroundGridBehaviour.h"
#include "ingame/ProgressStone.h"
#include "ingame/RescueTargetBalloon.h"
#include "ingame/SharkActorItemBehaviour.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"
#include "services/AnalyticsClient.h"

namespace ingame {

namespace {

constexpr float kRayDistance = 1000.0f;
constexpr float kResultProgressSeconds = 0.75f;

using eSeType = ui::SoundManager::eSeType;
using haptics::eHapticType;

}  // namespace

// Fired as a trigger on the stage background's animator and on those of the waiting characters, so
// the same parameter name has to exist in both.
const int BrinvaleController::IsFailed = engine::Animator::StringToHash("isFailed");

void BrinvaleController::RestartScene() {
    // Restarting ends the attempt in play, as a reported failure does before the failure panel's retry.
    if (User) User->SetLevelTryNum(common::SaturatingAdd(User->GetLevelTryNum(), 1));
    ONRetryAsObservable->OnNext(true);
}

void BrinvaleController::DebugBreakPoint() { GetWorld().GetLog().Info("[BrinvaleController] break point"); }

// ---------------------------------------------------------------------------------------------------------------
// Creation and the start sequence

void BrinvaleController::Awake() {
    // One finger plays the game.
    GetWorld().System<engine::Input>().multiTouchEnabled = false;
    const engine::Layers& layers = engine::Layers::Of(GetWorld());
    // One ray per layer, so that the same pointer position can be asked separate questions: which
    // item, which cell, is it over the ground, is it over the throw area. The gesture handlers
    // dereference these without a check, so they have to be filled before Start subscribes.
    _grabStartHitRay.emplace(layers.GetMask({"GrabItem"}), kRayDistance);
    _bgGridHitRay.emplace(layers.GetMask({"ItemBackgroundGrid"}), kRayDistance);
    _dragHitRay.emplace(layers.GetMask({"Ground"}), kRayDistance);
    _throwAreaHitRay.emplace(layers.GetMask({"ThrowItem"}), kRayDistance);
    // Kept apart from the component's other subscriptions because it is emptied each time the grid
    // is rebuilt, while those have to last for the whole level. It must exist before the first
    // SetupSpawnWorldPosTable, which clears it.
    _gridSubscriptions = std::make_shared<engine::CompositeDisposable>();
    Own(_gridSubscriptions);
}

void BrinvaleController::Start() {
    if (!User) {
        GetWorld().GetLog().Error("[BrinvaleController][Start] No player data was attached; the level does not start.");
        return;
    }
    _userLv = User->GameLv();
    _userStage = User->GameStage();
    LoadConfigs();
    InitializeBackground();
    InitializeRescueTargets();
    InitializeOptionMenu();
    // A level that cannot be played as designed says why and leaves the way home open.
    if (const std::string reason = WhyLevelCannotStart(); !reason.empty()) {
        RefuseLevel(reason);
        return;
    }
    SendTrackingEventStart();
    InitializeStage();
    SetProgressUI(User->GameLv(), _userLv, _userStage);
    InitializeNoWinLeftNotice();

    Own(engine::Timer(GetWorld(), kBootSeconds)->Subscribe([this] { Fire(ePlayEvent::BootEnd); }));

    if (input::SwipeGesture* gesture = swipeGesture.Get()) {
        const auto playing = [this] { return !IsPause && IsInteractable(); };
        Own(gesture->OnStartTap()->Where([this, playing] { return playing() && !_grabObject; })->Subscribe([this] {
            TryGrab();
        }));
        Own(gesture->OnHoldTap()->Where([this, playing] { return playing() && _grabObject; })->Subscribe([this] {
            DragMove();
        }));
        Own(gesture->OnEndTap()->Where([this, playing] { return playing() && _grabObject; })->Subscribe([this] {
            TryDrop(false);
        }));
    }
    CanOpenPause(true);
}

std::string BrinvaleController::WhyLevelCannotStart() const {
    const int stages = _lvDesignData->GetStageLength(_userLv);
    for (int s = 0; s < stages; ++s) {
        const std::string where =
            "LvData/LevelConfig: level " + std::to_string(_userLv + 1) + " stage " + std::to_string(s + 1) + ": ";
        const StagePuzzle puzzle = StagePuzzle::FromDesign(*_lvDesignData, *_itemConfig, _userLv, s);
        if (puzzle.targets.empty()) return where + "no rescue target (targetItemText)";
        if (std::all_of(puzzle.start.cells.begin(), puzzle.start.cells.end(),
                        [](const PuzzleItem& item) { return item.IsEmpty(); }))
            return where + "no item on the grid (layoutText)";
        if (puzzle.targets.size() > static_cast<size_t>(kRescueRowCapacity))
            return where + std::to_string(puzzle.targets.size()) +
                   " rescue targets, more than a character row holds (" + std::to_string(kRescueRowCapacity) + ")";
        const std::vector<RescueTarget>* placed =
            static_cast<size_t>(s) < _rescueTargetList.size() ? &_rescueTargetList[static_cast<size_t>(s)] : nullptr;
        const size_t standing =
            placed ? static_cast<size_t>(std::count_if(placed->begin(), placed->end(),
                                                       [](const RescueTarget& t) { return t.balloonBehaviour.Get(); }))
                   : 0;
        if (standing != puzzle.targets.size())
            return where + std::to_string(puzzle.targets.size()) + " rescue targets, but the scene places " +
                   std::to_string(standing) + " characters with a balloon";
    }
    return {};
}

void BrinvaleController::RefuseLevel(const std::string& reason) {
    _refusedReason = reason;
    GetWorld().GetResources().ReportAssetError(reason);
    // Only the pause menu's home (or retry) leads on from here.
    CanOpenPause(true);
}

bool BrinvaleController::Fire(ePlayEvent event) { return _phase.Fire(event); }

void BrinvaleController::StepTo(eOperationStep step) {
    if (step == eOperationStep::Playing) Fire(ePlayEvent::BootEnd);
}

eOperationStep BrinvaleController::OperationStep() const {
    switch (_phase.Phase()) {
        case ePlayPhase::Starting:
            return eOperationStep::BootIn;
        case ePlayPhase::Result:
        case ePlayPhase::Leaving:
            return eOperationStep::Result;
        default:
            return eOperationStep::Playing;
    }
}

bool BrinvaleController::AttemptInPlay() const {
    if (!User || !_refusedReason.empty()) return false;
    const ePlayPhase phase = _phase.Phase();
    return phase != ePlayPhase::Failed && phase != ePlayPhase::Result && phase != ePlayPhase::Leaving;
}

// Focus loss: the finger that held an item is gone, so the item goes back as when the pause menu opens.
void BrinvaleController::OnApplicationPause(bool paused) {
    if (paused && _grabObject) TryDrop(true);
}

void BrinvaleController::LoadConfigs() {
    engine::Resources& resources = GetWorld().GetResources();
    _itemConfig = resources.Load<ItemConfig>("InGame/ItemConfig");
    _lvDesignData = resources.Load<LevelDesignData>("LvData/LevelConfig");
    // Missing assets play as an empty configuration: nothing is built, nothing crashes.
    if (!_itemConfig) {
        GetWorld().GetLog().Error("[BrinvaleController][LoadConfigs] InGame/ItemConfig not found");
        _itemConfig = std::make_shared<ItemConfig>();
    }
    if (!_lvDesignData) {
        GetWorld().GetLog().Error("[BrinvaleController][LoadConfigs] LvData/LevelConfig not found");
        _lvDesignData = std::make_shared<LevelDesignData>();
    }
    // Has to follow the loading, because the wrap needs the number of authored levels.
    FixLoopLvFromLoadedLv();
}

void BrinvaleController::FixLoopLvFromLoadedLv() {
    // Levels loop past the authored ones; the player data keeps the unlooped level.
    const int levels = _lvDesignData->GetLvLength();
    // With 10 levels a saved level 23 becomes 3, and -1 becomes 9: the second remainder brings a
    // negative value back into range. With no levels at all the number is left alone, which avoids
    // a division by zero. The stage is wrapped by the stage count of the level just found, so the
    // level must be done first.
    if (levels > 0) _userLv = ((_userLv % levels) + levels) % levels;
    const int stages = _lvDesignData->GetStageLength(_userLv);
    if (stages > 0) _userStage = ((_userStage % stages) + stages) % stages;
}

// Called after User has changed. It has to copy both numbers again before wrapping, because the
// members hold wrapped values and not the saved ones.
void BrinvaleController::ReloadLevelFromUser() {
    _userLv = User->GameLv();
    _userStage = User->GameStage();
    FixLoopLvFromLoadedLv();
}

void BrinvaleController::InitializeStage() {
    // The rules of the stage come first: the grid items are built to read them.
    _play = std::make_shared<StagePlay>(_itemConfig);
    _play->puzzle = StagePuzzle::FromDesign(*_lvDesignData, *_itemConfig, _userLv, _userStage);
    _play->position = _play->puzzle.start;
    _rescueFlights = 0;
    _stageClearShown = false;
    SetupSpawnWorldPosTable(_userLv, _userStage);
    CreateItemOnStageByLevelDesignData();
    UpdateTutorialFinger(0, false);
    _noWinLeft = false;
    if (noWinLeftNotice) noWinLeftNotice->Hide();
    // A stage that cannot be won from its start says so at once.
    JudgeNoWinLeft();
}

// ---------------------------------------------------------------------------------------------------------------
// Stage progression, results and pause

bool BrinvaleController::IsClearStage() const { return _play && _play->puzzle.IsWon(_play->position); }

// Expects the index of the stage to come, not of the one just played: with three stages, 3 means
// that the level is done and 2 that one stage remains.
bool BrinvaleController::IsLvClear(int gameLv, int stageIndex) const {
    return stageIndex >= _lvDesignData->GetStageLength(gameLv);
}

void BrinvaleController::AllHideItems() {
    for (auto& column : _grids)
        for (auto& item : column)
            if (item) item->StartHideAnimation();
}

void BrinvaleController::CompleteCurrentStageProgressUI() {
    if (progress) progress->SwitchToComplete(_userStage, true);
}

void BrinvaleController::GoToNextStage() {
    const int s = _userStage;
    // A retry or home pressed during the clear pause has ended the level: the stage no longer advances. Under an
    // open menu the level's result waits for the menu to close.
    const bool levelWon = IsLvClear(_userLv, s + 1);
    if (!Fire(levelWon ? ePlayEvent::LevelWon : ePlayEvent::ClearPauseEnd)) return;
    _tutorialStep = 0;
    _grabObject = nullptr;
    if (levelWon) {
        if (_levelCleared) _levelCleared->OnNext({});
        SendTrackingEventComplete();
        User->GameLevelUp(1);
        OnStageClearedSubject->OnNext({});
        ReloadLevelFromUser();
        OpenResultSuccess();
        return;
    }
    User->SetGameStage(s + 1);
    OnStageClearedSubject->OnNext({});
    ReloadLevelFromUser();
    const auto buildNext = [this] {
        if (_phase.Phase() != ePlayPhase::Panning) return;
        InitializeStage();
        Fire(ePlayEvent::PanEnd);
    };
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) {
        // Without a camera to pan, the next grid is built at once rather than leaving the player stuck.
        buildNext();
        return;
    }
    const float x = -_lvDesignData->GetCameraOffsetPosition(_userLv, s + 1).x;
    engine::Tweens(GetWorld())
        .MoveLocalX(camera->GetTransform(), x, kCameraPanSeconds)
        .SetEase(engine::eEase::InOutQuart)
        .SetLink(*this)
        .OnComplete(buildNext);
}

void BrinvaleController::OpenResultSuccess() {
    CanOpenPause(false);
    IsPause = true;
    if (pauseButton) pauseButton->GetGameObject().SetActive(false);
    if (optionMenu) optionMenu->GetGameObject().SetActive(false);
    PlaySe(eSeType::ClearAllSmallLv);
    ForDesignersWorkLink::RequestShowResult(this);
    if (!successResultUI) return;
    const engine::Ref<ui::SoundManager> sound = _soundManager;
    successResultUI->SetGameLevel(User->GameLv())
        .SetProgressCount(User->Exp() - HeartCount.Value())
        .StartProgressAnimation(User->Exp(), kResultProgressSeconds, engine::eEase::Linear)
        .SetEnableNextButtonDelay(kResultProgressSeconds)
        .SetEnableNextButtonOnPlaySe([sound] {
            if (sound) sound->PlaySe(eSeType::ClearResultOpen);
        });
    Own(successResultUI->OnClickNextButton()->Subscribe([this] {
        Vibrate(eHapticType::Success);
        Fire(ePlayEvent::Leave);
        OnSuccessCompletedSubject->OnNext({});
    }));
    successResultUI->GetGameObject().SetActive(true);
}

void BrinvaleController::OpenResultFailed() {
    // A retry or home pressed during the failure presentation has ended the level already; under an open menu
    // the panel waits for it to close.
    if (!Fire(ePlayEvent::FailurePanel)) return;
    PlaySe(eSeType::FailedSmallLv);
    CanOpenPause(false);
    IsPause = true;
    if (pauseButton) pauseButton->GetGameObject().SetActive(false);
    if (noWinLeftNotice) noWinLeftNotice->Hide();
    if (!failedResultUI) return;
    failedResultUI->SetGameLevel(common::SaturatingAdd(User->GameLv(), 1));
    Own(failedResultUI->OnClickRetryButton()->Subscribe([this] {
        if (!Fire(ePlayEvent::Leave)) return;
        Vibrate(eHapticType::Success);
        ONRetryAsObservable->OnNext(true);
    }));
    // As the pause menu's home button; the failure counted the attempt already.
    Own(failedResultUI->OnClickHomeButton()->Subscribe([this] {
        if (!Fire(ePlayEvent::Leave)) return;
        Vibrate(eHapticType::Success);
        ONReturnToHomeAsObservable->OnNext(true);
    }));
    failedResultUI->GetGameObject().SetActive(true);
}

void BrinvaleController::SendTrackingEventStart() {
    services::AnalyticsClient::Of(GetWorld())
        .LevelStarted(User->GetTrackingLevel(), common::SaturatingAdd(User->GetLevelTryNum(), 1));
}

void BrinvaleController::SendTrackingEventComplete() {
    services::AnalyticsClient::Of(GetWorld())
        .LevelCompleted(User->GetTrackingLevel(), common::SaturatingAdd(User->GetLevelTryNum(), 1));
    User->SetLevelTryNum(0);
}

void BrinvaleController::SendTrackingEventFailed() {
    services::AnalyticsClient::Of(GetWorld())
        .LevelFailed(User->GetTrackingLevel(), common::SaturatingAdd(User->GetLevelTryNum(), 1));
    // The attempt ends with its failure, so that a quit on the failure panel keeps it and a retry counts no more.
    User->SetLevelTryNum(common::SaturatingAdd(User->GetLevelTryNum(), 1));
}

void BrinvaleController::SetProgressUI(int lv, int loopedLv, int currentStage) {
    if (!progress) return;
    progress->Create(common::SaturatingAdd(lv, 1), _lvDesignData->GetStageLength(loopedLv));
    for (int i = 0; i < currentStage; ++i) progress->SwitchToComplete(i, false);
}

void BrinvaleController::InitializeOptionMenu() {
    if (pauseButton)
        Own(pauseButton->OnClickAsObservable()
                ->Where([this] { return CanOpenPause() && _phase.CanPause(); })
                ->Subscribe([this] {
                    Vibrate(eHapticType::Success);
                    // A held item flies back to its cell before the menu covers the grid.
                    TryDrop(true);
                    _phase.Pause();
                    IsPause = true;
                    OpenPauseMenu();
                    HoldTutorialFinger();
                }));
    if (!optionMenu) return;
    Own(optionMenu->OnClickedCloseButton()->Subscribe([this] {
        Vibrate(eHapticType::Success);
        ClosePauseMenu();
    }));
    // Retry and home end the level whatever runs under the menu; a second press of either goes nowhere. Pressed
    // while a failure plays, they leave as the failure panel would: that attempt was counted with its report.
    Own(optionMenu->OnClickedRetryButton()->Subscribe([this] {
        const bool failed = _phase.Phase() == ePlayPhase::Failed;
        if (!Fire(ePlayEvent::Leave)) return;
        Vibrate(eHapticType::Success);
        ONRetryAsObservable->OnNext(failed);
    }));
    Own(optionMenu->OnClickedHomeButton()->Subscribe([this] {
        const bool failed = _phase.Phase() == ePlayPhase::Failed;
        if (!Fire(ePlayEvent::Leave)) return;
        Vibrate(eHapticType::Success);
        ONReturnToHomeAsObservable->OnNext(failed);
    }));
}

void BrinvaleController::ClosePauseMenu() {
    if (optionMenu) optionMenu->GetGameObject().SetActive(false);
    // The menu lay over a phase: closing it returns there. Over a result or a departure there is nothing to
    // return to, and play resumes only where the grid takes gestures.
    if (!_phase.Resume()) return;
    if (pauseButton) pauseButton->GetGameObject().SetActive(true);
    IsPause = false;
    if (std::exchange(_tutorialFingerHeld, false)) SetRouteOfTutorialFingerMove(_tutorialRouteFrom, _tutorialRouteTo);
    // The result that came due under the menu opens now.
    if (const std::optional<ePlayEvent> held = _phase.TakeHeld()) {
        if (*held == ePlayEvent::LevelWon) GoToNextStage();
        if (*held == ePlayEvent::FailurePanel) OpenResultFailed();
    }
}

void BrinvaleController::OpenPauseMenu() {
    if (!optionMenu) return;
    // The player's own level, as the progress caption shows it, not the authored level it loops onto.
    optionMenu->SetLevel(User->GameLv());
    optionMenu->GetGameObject().SetActive(true);
    if (pauseButton) pauseButton->GetGameObject().SetActive(false);
}

void BrinvaleController::PlaySe(ui::SoundManager::eSeType seType) {
    if (_soundManager) _soundManager->PlaySe(seType, 1.0f);
}

void BrinvaleController::Vibrate(haptics::eHapticType type) {
    if (hapticWrapperBehaviour) hapticWrapperBehaviour->Haptic(type);
}

// Waits in unscaled time, so a changed time scale does not stretch the delay. The link to this
// component matters because the actions passed in use the controller.
void BrinvaleController::After(float seconds, std::function<void()> action) {
    engine::Tweens(GetWorld()).DelayedCall(seconds, std::move(action), engine::eTimeBase::Unscaled).SetLink(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Snapshot and outside listeners

engine::Observable<engine::Unit> BrinvaleController::DragLandedAsObservable() {
    if (!_dragLanded) _dragLanded = std::make_shared<engine::Subject<engine::Unit>>();
    return _dragLanded->AsObservable();
}

engine::Observable<engine::Unit> BrinvaleController::LevelClearedAsObservable() {
    if (!_levelCleared) _levelCleared = std::make_shared<engine::Subject<engine::Unit>>();
    return _levelCleared->AsObservable();
}

void BrinvaleController::Describe(nlohmann::json& fields) const {
    fields["level"] = _userLv;
    fields["stage"] = _userStage;
    fields["gameLevel"] = User ? nlohmann::json(User->GameLv()) : nlohmann::json(nullptr);
    fields["gameStage"] = User ? nlohmann::json(User->GameStage()) : nlohmann::json(nullptr);
    fields["step"] = std::string(OperationStepName(OperationStep()));
    fields["phase"] = std::string(PlayPhaseName(_phase.Phase()));
    fields["paused"] = _phase.IsPaused();
    fields["interactable"] = IsInteractable();
    fields["pause"] = IsPause;
    fields["canOpenPause"] = CanOpenPause();
    fields["tutorialStep"] = _tutorialStep;
    fields["noWinLeft"] = _noWinLeft;
    fields["refused"] = _refusedReason.empty() ? nlohmann::json(nullptr) : nlohmann::json(_refusedReason);
    if (const GrabItemBehaviour* grabbed = _grabObject.Get())
        fields["grabbed"] = {grabbed->GetIndex().x, grabbed->GetIndex().y};
    else
        fields["grabbed"] = nullptr;
}

}  // namespace ingame
