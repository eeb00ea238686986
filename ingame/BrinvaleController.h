#pragma once
// The in-game controller: plays one level of the design data in its scene. It builds every stage's background
// and characters, builds the current stage's grid, turns the gestures into grab, drag and drop, moves the camera
// from stage to stage and opens the result panels, whose buttons publish the outcome streams of InGameBehaviour.
//
// The rules are the stage's StagePlay: a drop becomes one drag applied to it when the finger lifts, and the
// grid items and balloons only animate what it returns. Where play stands is one PlayPhase; every gesture,
// button and timer is answered by the phase it lands in. The class is split by concern:
//   BrinvaleController.cpp          creation, start sequence, stage progression, results, pause, snapshot
//   BrinvaleControllerStage.cpp     stage construction: backgrounds, characters, grid, cell backgrounds
//   BrinvaleControllerDrop.cpp      grab, drag and the drop's judgement on the rules; merge and rescue landings
//   BrinvaleControllerFailure.cpp   the two failure presentations
//   BrinvaleControllerTutorial.cpp  the tutorial finger
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "config/ItemConfig.h"
#include "config/LayoutData.h"
#include "config/LevelDesignData.h"
#include "config/LinkLogicType.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Rx.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "ingame/BackgroundBehaviour.h"
#include "ingame/CameraHitRay.h"
#include "ingame/GrabItemBehaviour.h"
#include "ingame/InGameBehaviour.h"
#include "ingame/ItemBackgroundGridBehaviour.h"
#include "ingame/PlayPhase.h"
#include "ingame/ProgressStone.h"
#include "ingame/RescueTarget.h"
#include "ingame/RescueTargetBalloon.h"
#include "ingame/SharkActorItemBehaviour.h"
#include "ingame/eOperationStep.h"
#include "input/SwipeGesture.h"
#include "rules/StagePlay.h"
#include "ui/NoWinLeftNotice.h"

namespace ingame {

class BrinvaleController : public engine::ComponentT<BrinvaleController, InGameBehaviour> {
public:
    // How long the failure presentations last before the failure panel opens.
    static constexpr float kPlainFailurePanelSeconds = 2.2f;
    static constexpr float kSharkFailurePanelSeconds = 3.6f;
    static constexpr float kStageClearPauseSeconds = 1.05f;
    static constexpr float kCameraPanSeconds = 2.0f;
    static constexpr float kBootSeconds = 0.1f;
    // The animator trigger of a failed character or background.
    static const int IsFailed;

    // Set in the scene.
    engine::Ref<engine::RectTransform> gridCanvasRoot;
    engine::Ref<GrabItemBehaviour> sourceGrid;
    engine::Ref<ProgressStone> progress;
    // When set, a failing drop brings the shark; when not, the characters play their failed animation.
    engine::Ref<SharkActorItemBehaviour> sharkController;
    std::vector<engine::Ref<engine::Animator>> rescueActorSource;
    std::vector<engine::Ref<BackgroundBehaviour>> backgroundSources;
    engine::Ref<engine::Transform> buildingRoot;
    engine::Ref<engine::GameObject> backgroundGridRoot;
    // The two tiles of the cell checkerboard.
    std::vector<engine::Ref<ItemBackgroundGridBehaviour>> itemBgSource;
    engine::Ref<engine::RectTransform> tutorialCenterAnchor;
    engine::Ref<engine::RectTransform> tutorialDropAnchor;
    engine::Ref<engine::RectTransform> tutorialMergeAnchor;
    engine::Ref<input::SwipeGesture> swipeGesture;
    engine::Ref<engine::Canvas> itemCanvas;
    engine::Ref<engine::RectTransform> tutorialFinger;
    // When set, shown once the grid can no longer reach a win; its retry button plays the level again.
    engine::Ref<ui::NoWinLeftNotice> noWinLeftNotice;

    // Asks for the level to be played again, as the failure panel's retry button does.
    void RestartScene() override;

    // Builds the current stage afresh: the old grid goes, the new one is built and filled, the finger updated.
    void InitializeStage();

    // Tester aids. StepTo(Playing) ends the boot wait at once; the other steps are reached by play only.
    void StepTo(eOperationStep step);
    void LockInteraction() { _interactionLocked = true; }
    void UnlockInteraction() { _interactionLocked = false; }
    // An editor aid: there is no debugger to break into here, so it only logs.
    void DebugBreakPoint();

    // What the level shows now, for tests, tools and the scene snapshot.
    int LoopedLevel() const { return _userLv; }
    int LoopedStage() const { return _userStage; }
    // The coarse step the phase belongs to: BootIn while starting, Result once a panel is up or the level left.
    eOperationStep OperationStep() const;
    ePlayPhase Phase() const { return _phase.Phase(); }
    // An attempt is under way: the level has started and neither a failure, a result nor a departure has ended it.
    bool AttemptInPlay() const;
    bool IsInteractable() const { return !_interactionLocked && _phase.TakesGestures(); }
    // The stage as the rules see it; nullptr before the first stage is built.
    const StagePlay* Play() const { return _play.get(); }
    // Why the level was refused at its start (empty when it started).
    const std::string& RefusedReason() const { return _refusedReason; }
    int TutorialStep() const { return _tutorialStep; }
    GrabItemBehaviour* GrabObject() const { return _grabObject.Get(); }
    // The current stage's cell (column, row); nullptr outside the grid.
    GrabItemBehaviour* GridItem(int column, int row) const;
    ItemBackgroundGridBehaviour* CellBackground(int column, int row) const;
    glm::ivec2 GridSize() const;
    // The rest position of a cell inside the grid canvas.
    glm::vec3 CellRestPosition(int column, int row) const;
    const std::vector<std::vector<RescueTarget>>& RescueTargets() const { return _rescueTargetList; }
    const std::vector<engine::Ref<BackgroundBehaviour>>& Backgrounds() const { return _backgroundList; }

    // Shows the binding a character asks to be freed from (tape, rope or chain) and hides the other two;
    // DontUse leaves the three as authored.
    static void TrySpecificItemLogic(eLinkLogicType logicType, engine::GameObject* gameObj);

    // Every drag that changed the grid: a merge, a move into an empty cell or a rescue.
    engine::Observable<engine::Unit> DragLandedAsObservable();
    // Once, when the level's last stage is cleared: before the completion is reported and the level raised.
    engine::Observable<engine::Unit> LevelClearedAsObservable();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Start() override;
    // A held item goes back to its cell when the app loses the foreground: the finger that held it is gone.
    void OnApplicationPause(bool paused) override;

private:
    // --- start sequence and stage start
    void LoadConfigs();
    void FixLoopLvFromLoadedLv();
    void ReloadLevelFromUser();
    // Why no stage of the level could be played as designed (no target, no item, a target with nowhere to
    // stand), located by level, stage and field; empty when every stage can start.
    std::string WhyLevelCannotStart() const;
    void RefuseLevel(const std::string& reason);
    // The phase takes the event; answers whether it did.
    bool Fire(ePlayEvent event);

    // --- stage construction
    void InitializeBackground();
    BackgroundBehaviour* CreateNextBackground();
    void InitializeRescueTargets();
    engine::Animator* CreateNextRescueActor();
    void SetupWithCreateBalloonItem(RescueTargetBalloon* behaviour, const LayoutData& layoutData);
    void SetupSpawnWorldPosTable(int lv, int stage);
    void DestroyAllOldGrids();
    void DestroyAllOldGridBackgrounds();
    void CreateItemOnStageByLevelDesignData();
    void SetupWithCreateGridItemBackground(int x, int y, ItemBackgroundGridBehaviour* bg, glm::vec3 stayWorldPos);
    void SetupWithCreateInnerGridItem(int x, int y, GrabItemBehaviour* gridItem, const LayoutData& layoutData,
                                      glm::vec3 stayWorldPos, bool cantGrabMode, bool colliderDisable);

    // --- grab, drag, drop and merge
    void TryGrab();
    void DragMove();
    void TryDrop(bool calledByPauseMenuOpen);
    void TryCancelGrab(bool isMergeBack);
    glm::vec3 GetWorldPosInCanvasFromScreenPos(glm::vec3 screenPoint) const;
    // Where the finger lifted, as a drag of the rules: over an item, over the rescue area, over a cell, or
    // nowhere (false).
    bool DragUnderPointer(PuzzleDrag& drag);
    bool JudgeSwapToEmptyGrid(glm::ivec2& index);
    // The grid item of a cell has caught up with the rules: it rests, or its cell is emptied.
    bool CellSettled(glm::ivec2 cell) const;
    void AnimateMerge(GrabItemBehaviour& mover, GrabItemBehaviour& goal);
    void AnimateMove(GrabItemBehaviour& mover, glm::ivec2 to);
    void AnimateRescue(GrabItemBehaviour& mover, int target);
    void UpdateMergeAbleCheckMarkAllItems();
    void OnFinishedMerge(GrabItemBehaviour* mover, GrabItemBehaviour* goal);
    glm::vec3 PointerPosition() const;

    // --- rescue landings and failure
    void FailLevel(GrabItemBehaviour& grabbed);
    void FailWithPlainPresentation();
    void FailWithSharkAttack();
    void OnFinishedRescue(GrabItemBehaviour* mover, RescueTargetBalloon* balloon);
    std::vector<RescueTarget>* CurrentTargets();
    const std::vector<RescueTarget>* CurrentTargets() const;

    // --- stage progression, results and pause
    bool IsClearStage() const;
    bool IsLvClear(int gameLv, int stageIndex) const;
    void AllHideItems();
    void CompleteCurrentStageProgressUI();
    void GoToNextStage();
    void OpenResultSuccess();
    void OpenResultFailed();
    void SendTrackingEventStart();
    void SendTrackingEventComplete();
    void SendTrackingEventFailed();
    void SetProgressUI(int lv, int loopedLv, int currentStage);
    void InitializeOptionMenu();
    void OpenPauseMenu();
    void ClosePauseMenu();
    void ShowStageClear();
    void PlaySe(ui::SoundManager::eSeType seType);
    void Vibrate(haptics::eHapticType type);
    // A delayed call on unscaled time that ends with the controller.
    void After(float seconds, std::function<void()> action);

    // --- no win left
    // After a drag has settled: when the solver finds no win left from the stage as it stands, the notice shows.
    void JudgeNoWinLeft();
    void InitializeNoWinLeftNotice();

    // --- tutorial
    void UpdateTutorialFinger(int step, bool context);
    void SetRouteOfTutorialFingerMove(glm::vec2 fromPos, glm::vec2 toPos);
    void HideTutorialFinger();
    void HoldTutorialFinger();

    template <class T>
    using Grid = std::vector<std::vector<T>>;

    engine::Runtime<std::vector<engine::Ref<BackgroundBehaviour>>> _backgroundList;
    engine::Runtime<std::vector<std::vector<RescueTarget>>> _rescueTargetList;
    engine::Runtime<Grid<engine::Ref<GrabItemBehaviour>>> _grids;
    engine::Runtime<Grid<glm::vec3>> _gridWorldPos;
    engine::Runtime<Grid<engine::Ref<ItemBackgroundGridBehaviour>>> _itemBackGround;
    int _instantiateBackgroundIndex = 0;
    int _instantiateRescueActorIndex = 0;
    std::shared_ptr<ItemConfig> _itemConfig;
    std::shared_ptr<LevelDesignData> _lvDesignData;
    PlayPhase _phase;
    bool _interactionLocked = false;
    // The rules of the current stage, shared with its grid items and balloons.
    std::shared_ptr<StagePlay> _play;
    // Rescue flights in the air: the stage clear shows when the last one has landed.
    int _rescueFlights = 0;
    bool _stageClearShown = false;
    std::string _refusedReason;
    int _tutorialStep = 0;
    int _userLv = 0;
    int _userStage = 0;
    engine::Runtime<engine::Ref<GrabItemBehaviour>> _grabObject;
    std::optional<CameraHitRay> _grabStartHitRay;
    std::optional<CameraHitRay> _bgGridHitRay;
    std::optional<CameraHitRay> _dragHitRay;
    std::optional<CameraHitRay> _throwAreaHitRay;
    engine::Runtime<engine::Tween> _tutorialFingerTween;
    // The finger's route, kept while the pause menu holds it.
    glm::vec2 _tutorialRouteFrom{0.0f};
    glm::vec2 _tutorialRouteTo{0.0f};
    bool _tutorialFingerHeld = false;
    bool _noWinLeft = false;
    // The subscriptions on the current grid's items, ended when the grid is replaced.
    engine::Runtime<std::shared_ptr<engine::CompositeDisposable>> _gridSubscriptions;
    engine::Runtime<std::shared_ptr<engine::Subject<engine::Unit>>> _dragLanded;
    engine::Runtime<std::shared_ptr<engine::Subject<engine::Unit>>> _levelCleared;
};

}  // namespace ingame
