// Grab, drag and drop. A drop is read off the screen as one drag of the rules (from the held item's cell to the
// cell or the rescue area under the finger), applied to the stage's StagePlay when the finger lifts; the grid
// items and balloons then animate the outcome the rules returned, and the landings of merges and rescues finish
// what the animation started.
#include <algorithm>
#include <bit>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "ingame/BrinvaleController.h"
#include "ingame/ForDesignersWorkLink.h"
#include "rules/StageSolver.h"

namespace ingame {

namespace {

using eSeType = ui::SoundManager::eSeType;
using haptics::eHapticType;

}  // namespace

glm::vec3 BrinvaleController::PointerPosition() const { return GetWorld().System<engine::Input>().MousePosition(); }

// Starts a drag if the finger is over an item that can be grabbed. An item already held, a phase
// other than Playing, a ray that misses and a collider without a grid item each end the call
// before any state changes.
void BrinvaleController::TryGrab() {
    if (_grabObject || !_phase.TakesGestures() || _phase.Phase() != ePlayPhase::Playing) return;
    engine::RaycastHit hit;
    if (!_grabStartHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return;
    auto* item = hit.collider->GetComponent<GrabItemBehaviour>();
    if (!item || !item->CanGrab()) return;
    Fire(ePlayEvent::Grab);
    item->SetState(eGrabItemState::Drag);
    _grabObject = item;
    // Last in sibling order, so a canvas that draws siblings in order shows the held item over its
    // neighbours.
    item->GetTransform().SetAsLastSibling();
}

// The ray acts as a gate: while it misses, the held item stays at its last position instead of
// following the finger.
void BrinvaleController::DragMove() {
    if (!_grabObject) return;
    engine::RaycastHit hit;
    if (!_dragHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return;
    _grabObject->SetWorldPosition(GetWorldPosInCanvasFromScreenPos(PointerPosition()));
}

// Without an item canvas, or when the canvas has no rectangle, the result is the screen point
// itself with z set to 0.
glm::vec3 BrinvaleController::GetWorldPosInCanvasFromScreenPos(glm::vec3 screenPoint) const {
    glm::vec3 world(screenPoint.x, screenPoint.y, 0.0f);
    if (!itemCanvas) return world;
    const engine::RectTransform* rect = itemCanvas->GetGameObject().GetRectTransform();
    if (rect) engine::UIQueries::ScreenPointToWorldPointInRectangle(*rect, glm::vec2(screenPoint), nullptr, world);
    return world;
}

// A missing item counts as settled too, so a caller that needs an item in the cell must test
// GridItem itself, as DragUnderPointer does.
bool BrinvaleController::CellSettled(glm::ivec2 cell) const {
    const GrabItemBehaviour* item = GridItem(cell.x, cell.y);
    return !item || item->IsEmptyGrid() || item->GetState() == eGrabItemState::Stable;
}

// Fills in where the drag ends and returns false when the finger is over nothing that takes a
// drop. The order decides: an item comes first, and the rescue area is tried only when the item
// ray hit nothing. A hit on something that can't be grabbed skips the rescue area and goes on to
// the cell test.
bool BrinvaleController::DragUnderPointer(PuzzleDrag& drag) {
    engine::RaycastHit hit;
    // Over an item that can take a drop: a merge (or nothing, when the rules refuse it).
    if (_grabStartHitRay->IsHit(GetWorld(), PointerPosition(), hit)) {
        const auto* target = hit.collider->GetComponent<GrabItemBehaviour>();
        if (target && target->CanGrab()) {
            drag.to = target->GetIndex();
            return true;
        }
    } else if (_throwAreaHitRay->IsHit(GetWorld(), PointerPosition(), hit)) {
        drag.toRescueArea = true;
        return true;
    }
    // Over a cell: a move into it when it is empty. A cell whose item is still on its way takes nothing yet.
    glm::ivec2 cell{-1, -1};
    if (!JudgeSwapToEmptyGrid(cell) || !GridItem(cell.x, cell.y) || !CellSettled(cell)) return false;
    drag.to = cell;
    return true;
}

// Ends the current drag. When the pause menu opens, the item goes back and the rules are never
// asked, so the position stays as it was.
void BrinvaleController::TryDrop(bool calledByPauseMenuOpen) {
    GrabItemBehaviour* grabbed = _grabObject.Get();
    if (!grabbed) return;
    if (calledByPauseMenuOpen) {
        // Has to run before the reference is cleared, because TryCancelGrab finds the item through
        // _grabObject.
        TryCancelGrab(false);
        _grabObject = nullptr;
        Fire(ePlayEvent::Drop);
        return;
    }
    _grabObject = nullptr;
    PuzzleDrag drag;
    drag.from = grabbed->GetIndex();
    // Apply changes the position in place, so the rescued bits are copied first; the rescue case
    // below needs the difference.
    const uint32_t rescuedBefore = _play ? _play->position.rescued : 0;
    const eDragOutcome outcome =
        DragUnderPointer(drag) && _play ? _play->puzzle.Apply(_play->position, drag) : eDragOutcome::Nothing;
    const bool changedGrid =
        outcome == eDragOutcome::Merge || outcome == eDragOutcome::Move || outcome == eDragOutcome::Rescue;
    // Subscribers hear of the drop once the rules' position has changed, but before the phase
    // event and the animation.
    if (changedGrid && _dragLanded) _dragLanded->OnNext({});
    switch (outcome) {
        case eDragOutcome::Merge:
            Fire(ePlayEvent::Drop);
            AnimateMerge(*grabbed, *GridItem(drag.to.x, drag.to.y));
            return;
        case eDragOutcome::Move:
            Fire(ePlayEvent::Drop);
            AnimateMove(*grabbed, drag.to);
            return;
        case eDragOutcome::Rescue:
            // The stage is won the moment its last target is taken: nothing more is grabbed from its grid.
            Fire(IsClearStage() ? ePlayEvent::LastRescue : ePlayEvent::Drop);
            // The bit that is new in the mask gives the target's index. With 0b001 before and
            // 0b101 after, the new bit is 0b100 and countr_zero returns 2, the third target of the
            // stage.
            AnimateRescue(*grabbed, std::countr_zero(_play->position.rescued & ~rescuedBefore));
            return;
        case eDragOutcome::Fail:
            Fire(ePlayEvent::FailingDrop);
            FailLevel(*grabbed);
            return;
        case eDragOutcome::Nothing:
            break;
    }
    // A refused drop still has to end the drag for the phase; the item then returns to its own
    // cell.
    Fire(ePlayEvent::Drop);
    PlaySe(eSeType::ThrowDontNeedItem);
    grabbed->BackToStayPosition(true);
}

// Sends the held item back but leaves _grabObject set; the caller clears it.
void BrinvaleController::TryCancelGrab(bool isMergeBack) {
    if (_grabObject) _grabObject->BackToStayPosition(isMergeBack);
}

// Reports the cell under the finger, or {-1, -1} when there is none. It doesn't test whether that
// cell is empty; the caller and the rules settle that.
bool BrinvaleController::JudgeSwapToEmptyGrid(glm::ivec2& index) {
    index = {-1, -1};
    engine::RaycastHit hit;
    if (!_bgGridHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return false;
    auto* bg = hit.collider->GetComponent<ItemBackgroundGridBehaviour>();
    if (!bg) return false;
    index = bg->Index();
    return true;
}

// The rules have already merged the two items; this shows it. Until OnFinishedMerge sets the goal
// back to Stable, CellSettled keeps further moves out of its cell.
void BrinvaleController::AnimateMerge(GrabItemBehaviour& mover, GrabItemBehaviour& goal) {
    PlaySe(eSeType::Merged);
    goal.SetState(eGrabItemState::MergeWait);
    mover.SetState(eGrabItemState::MergeMove);
    mover.MoveToMergePosition(goal);
}

void BrinvaleController::AnimateMove(GrabItemBehaviour& mover, glm::ivec2 to) {
    // The two cells change places in the table; the empty one keeps its own index and rest position.
    const glm::ivec2 from = mover.GetIndex();
    GrabItemBehaviour* empty = GridItem(to.x, to.y);
    mover.AttachIndex(to.x, to.y).AttachStayWorldPosition(CellRestPosition(to.x, to.y));
    _grids[static_cast<size_t>(to.x)][static_cast<size_t>(to.y)] = &mover;
    _grids[static_cast<size_t>(from.x)][static_cast<size_t>(from.y)] = empty;
    // The new rest position is attached by now, so going back takes the item to the new cell.
    mover.BackToStayPosition(true);
}

void BrinvaleController::AnimateRescue(GrabItemBehaviour& mover, int target) {
    std::vector<RescueTarget>* targets = CurrentTargets();
    RescueTarget& t = (*targets)[static_cast<size_t>(target)];
    // Set when the item is dropped, not when it lands, so a failure during the flight already
    // leaves this character out.
    t.rescued = true;
    ++_rescueFlights;
    if (RescueTargetBalloon* balloon = t.balloonBehaviour.Get()) {
        balloon->SetState(eGrabItemState::MergeWait);
        mover.SetState(eGrabItemState::MergeMove);
        mover.MoveToRescuePosition(*balloon);
    }
    HideTutorialFinger();
}

// Ends the animation that AnimateMerge began. The mover stays in _grids at its old cell as an
// empty item, and a later move into that cell relies on finding it there.
void BrinvaleController::OnFinishedMerge(GrabItemBehaviour* mover, GrabItemBehaviour* goal) {
    if (!mover || !goal) return;
    mover->ToEmpty();
    mover->GetGameObject().SetActive(false);
    goal->TryUpgrade();
    goal->SetState(eGrabItemState::Stable);
    UpdateTutorialFinger(_tutorialStep, goal->GetIndex() == glm::ivec2(1, 1));
    Vibrate(eHapticType::MediumImpact);
    UpdateMergeAbleCheckMarkAllItems();
    // Judged on landing, so the notice doesn't cover a merge that is still moving.
    JudgeNoWinLeft();
}

// The marks follow the rules' position, not the item states on screen; without a StagePlay they
// are all switched off.
void BrinvaleController::UpdateMergeAbleCheckMarkAllItems() {
    const glm::ivec2 size = GridSize();
    for (int i = 0; i < size.x; ++i)
        for (int j = size.y - 1; j >= 0; --j)
            if (GrabItemBehaviour* item = GridItem(i, j))
                item->SetActiveCheckMark(_play && _play->puzzle.ShowsCheckMark(_play->position, _play->At({i, j})));
}

// Null when the current stage has no entry in the list, for example before the targets are built.
std::vector<RescueTarget>* BrinvaleController::CurrentTargets() {
    if (_userStage < 0 || static_cast<size_t>(_userStage) >= _rescueTargetList.size()) return nullptr;
    return &_rescueTargetList[static_cast<size_t>(_userStage)];
}

const std::vector<RescueTarget>* BrinvaleController::CurrentTargets() const {
    if (_userStage < 0 || static_cast<size_t>(_userStage) >= _rescueTargetList.size()) return nullptr;
    return &_rescueTargetList[static_cast<size_t>(_userStage)];
}

void BrinvaleController::OnFinishedRescue(GrabItemBehaviour* mover, RescueTargetBalloon* balloon) {
    if (!mover || !balloon) return;
    // Counts this flight as landed. If a stage is won with two items in the air, the first landing
    // leaves 1 and shows nothing, and the second leaves 0 and shows the clear.
    _rescueFlights = std::max(0, _rescueFlights - 1);
    mover->ToEmpty();
    mover->GetGameObject().SetActive(false);
    balloon->ShowClearCheck();
    balloon->SetState(eGrabItemState::Rescue);
    balloon->Popup();
    balloon->TrySendSavedSignal();
    if (_soundManager) _soundManager->PlayRescuedSe();
    // The clear shows once the last flight of a won stage has landed.
    if (_phase.Phase() == ePlayPhase::StageClear) {
        if (_rescueFlights == 0) ShowStageClear();
    } else {
        UpdateMergeAbleCheckMarkAllItems();
        JudgeNoWinLeft();
    }
    Vibrate(eHapticType::Success);
}

void BrinvaleController::ShowStageClear() {
    // The exchange returns the old flag, so a second call leaves here and can't queue another
    // GoToNextStage.
    if (std::exchange(_stageClearShown, true)) return;
    if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
        ForDesignersWorkLink::RequestShowStageClear(this, {camera->GetTransform().Position().x, 0.0f, 0.0f});
    AllHideItems();
    CompleteCurrentStageProgressUI();
    After(kStageClearPauseSeconds, [this] { GoToNextStage(); });
}

// ---------------------------------------------------------------------------------------------------------------
// No win left

void BrinvaleController::InitializeNoWinLeftNotice() {
    if (!noWinLeftNotice || !noWinLeftNotice->retryButton) return;
    // The pause menu's retry: the level starts again.
    Own(noWinLeftNotice->OnClickRetryButton()->Subscribe([this] {
        // A tap counts only while the notice is up and the phase accepts Leave. The flag is tested
        // first, so a stray tap fires no event.
        if (!_noWinLeft || !Fire(ePlayEvent::Leave)) return;
        Vibrate(eHapticType::Success);
        _noWinLeft = false;
        ONRetryAsObservable->OnNext(false);
    }));
}

// Shows the notice once; _noWinLeft then blocks further calls until retry clears it. Dragging is
// among the accepted phases because a merge can land while the next item is already held. The
// phase is tested before the search for a win, so a cleared or failed stage isn't searched.
void BrinvaleController::JudgeNoWinLeft() {
    if (!noWinLeftNotice || _noWinLeft || !_play) return;
    const ePlayPhase phase = _phase.Phase();
    if (phase != ePlayPhase::Playing && phase != ePlayPhase::Dragging && phase != ePlayPhase::Starting) return;
    if (HasWinLeft(_play->puzzle, _play->position)) return;
    _noWinLeft = true;
    noWinLeftNotice->Show();
}

}  // namespace ingame
