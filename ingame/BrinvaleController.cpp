#include "ingame/BrinvaleController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "common/CommonUtility.h"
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
constexpr float kFingerMoveSeconds = 1.0f;
constexpr float kFingerRestSeconds = 0.8f;
constexpr float kResultProgressSeconds = 0.75f;
constexpr float kPlainFailureHapticSeconds = 0.9f;
constexpr float kSharkHapticSeconds = 2.6f;
constexpr float kSharkPullDelaySeconds = 2.6f;
constexpr float kSharkPullSeconds = 1.2f;
constexpr float kSharkPullDepth = 2.0f;
constexpr float kSharkVictimHideSeconds = 4.0f;

using eSeType = ui::SoundManager::eSeType;
using haptics::eHapticType;

glm::vec3 WithX(glm::vec3 v, float x) { return {x, v.y, v.z}; }

}  // namespace

const int BrinvaleController::IsFailed = engine::Animator::StringToHash("isFailed");

void BrinvaleController::RestartScene() { ONRetryAsObservable->OnNext(true); }

void BrinvaleController::DebugBreakPoint() { GetWorld().GetLog().Info("[BrinvaleController] break point"); }

// ---------------------------------------------------------------------------------------------------------------
// Creation and the start sequence

void BrinvaleController::Awake() {
    // One finger plays the game.
    GetWorld().System<engine::Input>().multiTouchEnabled = false;
    const engine::Layers& layers = engine::Layers::Of(GetWorld());
    _grabStartHitRay.emplace(layers.GetMask({"GrabItem"}), kRayDistance);
    _bgGridHitRay.emplace(layers.GetMask({"ItemBackgroundGrid"}), kRayDistance);
    _dragHitRay.emplace(layers.GetMask({"Ground"}), kRayDistance);
    _throwAreaHitRay.emplace(layers.GetMask({"ThrowItem"}), kRayDistance);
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
    _isInteractable = false;
    _operationStep = eOperationStep::BootIn;
    InitializeBackground();
    InitializeRescueTargets();
    SendTrackingEventStart();
    InitializeStage();
    SetProgressUI(User->GameLv(), _userLv, _userStage);
    InitializeOptionMenu();
    InitializeNoWinLeftNotice();

    Own(engine::Timer(GetWorld(), kBootSeconds)->Subscribe([this] {
        if (_operationStep != eOperationStep::BootIn) return;
        _isInteractable = true;
        _operationStep = eOperationStep::Playing;
    }));

    if (input::SwipeGesture* gesture = swipeGesture.Get()) {
        const auto playing = [this] {
            return !IsPause && _operationStep == eOperationStep::Playing && _isInteractable;
        };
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
    FixLoopLvFromLoadedLv();
}

void BrinvaleController::FixLoopLvFromLoadedLv() {
    // Levels loop past the authored ones; the player data keeps the unlooped level.
    const int levels = _lvDesignData->GetLvLength();
    if (levels > 0) _userLv = ((_userLv % levels) + levels) % levels;
    const int stages = _lvDesignData->GetStageLength(_userLv);
    if (stages > 0) _userStage = ((_userStage % stages) + stages) % stages;
}

void BrinvaleController::ReloadLevelFromUser() {
    _userLv = User->GameLv();
    _userStage = User->GameStage();
    FixLoopLvFromLoadedLv();
}

void BrinvaleController::InitializeStage() {
    SetupSpawnWorldPosTable(_userLv, _userStage);
    CreateItemOnStageByLevelDesignData();
    UpdateTutorialFinger(0, false);
    _checkMarksShown = _userLv != 0 || _userStage != 0;
    _noWinLeft = false;
    if (noWinLeftNotice) noWinLeftNotice->Hide();
    // A stage that cannot be won from its start says so at once.
    JudgeNoWinLeft();
}

// ---------------------------------------------------------------------------------------------------------------
// Stage construction

void BrinvaleController::InitializeBackground() {
    _backgroundList.clear();
    _backgroundList.reserve(32);
    if (backgroundSources.empty()) return;
    const int stages = _lvDesignData->GetStageLength(_userLv);
    const glm::vec3 zero = _lvDesignData->GetBuildingZeroOffset(_userLv);
    const glm::quat rotation(glm::radians(_lvDesignData->GetBuildingZeroRotation(_userLv)));
    for (int s = 0; s < stages; ++s) {
        const glm::vec3 offset = _lvDesignData->GetBackgroundOffset(_userLv, s);
        BackgroundBehaviour* bg = CreateNextBackground();
        if (!bg) continue;
        engine::Transform& t = bg->GetTransform();
        if (buildingRoot) t.SetParent(buildingRoot.Get(), true);
        t.SetLocalPosition(zero + offset);
        t.SetLocalScale(glm::vec3(1.0f));
        t.SetLocalRotation(rotation);
        _backgroundList.emplace_back(bg);
    }
}

BackgroundBehaviour* BrinvaleController::CreateNextBackground() {
    if (backgroundSources.empty()) return nullptr;
    const auto& source = backgroundSources[static_cast<size_t>(_instantiateBackgroundIndex) % backgroundSources.size()];
    ++_instantiateBackgroundIndex;
    if (!source) return nullptr;
    engine::GameObject& clone = GetWorld().Instantiate(source->GetGameObject());
    if (engine::Scene* own = GetGameObject().GetScene()) GetWorld().MoveGameObjectToScene(clone, *own);
    return clone.GetComponent<BackgroundBehaviour>();
}

engine::Animator* BrinvaleController::CreateNextRescueActor() {
    if (rescueActorSource.empty()) return nullptr;
    const auto& source =
        rescueActorSource[static_cast<size_t>(_instantiateRescueActorIndex) % rescueActorSource.size()];
    ++_instantiateRescueActorIndex;
    if (!source) return nullptr;
    engine::GameObject& clone = GetWorld().Instantiate(source->GetGameObject());
    if (engine::Scene* own = GetGameObject().GetScene()) GetWorld().MoveGameObjectToScene(clone, *own);
    return clone.GetComponent<engine::Animator>();
}

void BrinvaleController::InitializeRescueTargets() {
    engine::World& world = GetWorld();
    _rescueTargetList.clear();
    _rescueTargetList.reserve(8);
    const int stages = _lvDesignData->GetStageLength(_userLv);

    // The characters belong to the level's scene, so that they go when it is unloaded.
    engine::GameObject& root = world.CreateGameObject("RescueTargetRoot");
    if (engine::Scene* own = GetGameObject().GetScene()) world.MoveGameObjectToScene(root, *own);
    root.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    root.GetTransform().SetLocalScale(glm::vec3(1.0f));
    root.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));

    engine::Camera* camera = engine::Camera::Main(world);
    const glm::vec3 characterOffset = _lvDesignData->GetCharacterOffset(_userLv);
    const glm::vec3 margin = _lvDesignData->GetCharacterMargin(_userLv);

    for (int s = 0; s < stages; ++s) {
        engine::GameObject& stage = world.CreateGameObject("Stage" + std::to_string(s + 1), &root.GetTransform());
        stage.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        stage.GetTransform().SetLocalScale(glm::vec3(1.0f));
        stage.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));

        std::vector<RescueTarget> targets;
        targets.reserve(8);
        const auto items = _lvDesignData->GetRescueItems(_itemConfig.get(), _userLv, s);
        const std::vector<LevelDesignData::RescueItem> wanted =
            items ? *items : std::vector<LevelDesignData::RescueItem>{};
        const int m = static_cast<int>(wanted.size());
        const glm::vec3 stageOffset = _lvDesignData->GetStageOffsetPosition(_userLv, s);
        for (int i = 0; i < m; ++i) {
            const LevelDesignData::RescueItem& item = wanted[static_cast<size_t>(i)];
            engine::Animator* actor = CreateNextRescueActor();
            if (!actor) {
                world.GetLog().Error("[BrinvaleController][InitializeRescueTargets] No character template for stage " +
                                     std::to_string(s + 1));
                continue;
            }
            engine::GameObject& actorObject = actor->GetGameObject();
            engine::Transform& t = actorObject.GetTransform();
            t.SetParent(&stage.GetTransform(), true);
            if (!_backgroundList.empty() && static_cast<size_t>(s) < _backgroundList.size() &&
                _backgroundList[static_cast<size_t>(s)]) {
                if (engine::GameObject* anchor = _backgroundList[static_cast<size_t>(s)]->GetTargetAnchorRandom(i))
                    t.SetParent(&anchor->GetTransform(), true);
            }
            const float jitter = world.GetRandom().Range(-margin.z, margin.z);
            t.SetLocalPosition(
                {margin.x * static_cast<float>(i) + (margin.x * static_cast<float>(m - 1) * -0.5f - stageOffset.x),
                 0.0f, stageOffset.z + characterOffset.z + jitter});
            t.SetLocalScale(glm::vec3(1.0f));
            t.SetLocalRotation(glm::quat(1, 0, 0, 0));
            actorObject.SetActive(true);
            TrySpecificItemLogic(item.logicType, &actorObject);

            RescueTargetBalloon* left = nullptr;
            RescueTargetBalloon* right = nullptr;
            for (RescueTargetBalloon* balloon : actorObject.GetComponentsInChildren<RescueTargetBalloon>()) {
                if (balloon->IsLeft() && !left) left = balloon;
                if (!balloon->IsLeft() && !right) right = balloon;
            }
            // A character near the left edge of the screen shows its balloon on its right.
            float viewportX = 0.5f;
            if (camera) {
                engine::Transform& ct = camera->GetTransform();
                ct.SetPosition(WithX(ct.Position(), -_lvDesignData->GetCameraOffsetPosition(_userLv, s).x));
                viewportX = camera->WorldToViewportPoint(t.Position()).x;
            }
            RescueTargetBalloon* used = viewportX < 0.2f ? right : left;
            RescueTargetBalloon* unused = viewportX < 0.2f ? left : right;
            if (unused) unused->GetGameObject().SetActive(false);
            if (used) used->GetGameObject().SetActive(true);

            RescueTarget target;
            target.balloonBehaviour = used;
            target.animator = actor;
            target.data = LayoutData(item.itemType, static_cast<uint8_t>(item.grade), static_cast<uint8_t>(item.grade));
            SetupWithCreateBalloonItem(used, target.data);
            targets.push_back(std::move(target));
        }
        _rescueTargetList.push_back(std::move(targets));
    }
    if (camera) {
        engine::Transform& ct = camera->GetTransform();
        ct.SetPosition(WithX(ct.Position(), -_lvDesignData->GetCameraOffsetPosition(_userLv, _userStage).x));
    }
}

void BrinvaleController::SetupWithCreateBalloonItem(RescueTargetBalloon* behaviour, const LayoutData& layoutData) {
    if (!behaviour) return;
    behaviour->AttachLayoutDataWithClone(layoutData)
        .AttachItemConfigSource(_itemConfig)
        .AttachItemData(_itemConfig->GetDataFromLayoutDataType(&layoutData))
        .InstantiateItemByData()
        .StartSpawnAnimation();
}

void BrinvaleController::TrySpecificItemLogic(eLinkLogicType logicType, engine::GameObject* gameObj) {
    static constexpr std::array<const char*, 3> kPaths{"Options/Tape", "Options/Rope", "Options/Chain"};
    const int logic = static_cast<int>(logicType);
    if (!gameObj || logic < 1 || logic > 3) return;
    for (int p = 0; p < 3; ++p)
        if (engine::Transform* child = gameObj->GetTransform().Find(kPaths[static_cast<size_t>(p)]))
            child->GetGameObject().SetActive(p == logic - 1);
}

void BrinvaleController::SetupSpawnWorldPosTable(int lv, int stage) {
    const glm::ivec2 size = _lvDesignData->GetStageSize(lv, stage);
    const int x = std::max(size.x, 0);
    const int y = std::max(size.y, 0);
    const glm::vec2 canvas = gridCanvasRoot ? gridCanvasRoot->SizeDelta() : glm::vec2(0.0f);
    const int a = std::max(x, y);

    _gridWorldPos.assign(static_cast<size_t>(x), std::vector<glm::vec3>(static_cast<size_t>(y), glm::vec3(0.0f)));
    DestroyAllOldGrids();
    DestroyAllOldGridBackgrounds();
    _grids.assign(static_cast<size_t>(x), std::vector<engine::Ref<GrabItemBehaviour>>(static_cast<size_t>(y)));
    _itemBackGround.assign(static_cast<size_t>(x),
                           std::vector<engine::Ref<ItemBackgroundGridBehaviour>>(static_cast<size_t>(y)));
    if (a == 0) return;

    // Every cell has the canvas's proportions; a grid narrower than it is tall leans left, not centred.
    const float w = canvas.x / static_cast<float>(a);
    const float h = canvas.y / static_cast<float>(a);
    engine::World& world = GetWorld();
    for (int i = 0; i < x; ++i) {
        for (int k = 0; k < y; ++k) {
            const int j = y - 1 - k;
            const glm::vec3 p(w / 2 + (w * static_cast<float>(i) - canvas.x / 2),
                              h / 2 + (h * static_cast<float>(k) - canvas.y / 2), 0.0f);
            _gridWorldPos[static_cast<size_t>(i)][static_cast<size_t>(j)] = p;

            if (sourceGrid && gridCanvasRoot) {
                engine::GameObject& go = world.Instantiate(sourceGrid->GetGameObject(), gridCanvasRoot.Get(), true);
                engine::Transform& t = go.GetTransform();
                t.SetLocalPosition(glm::vec3(0.0f));
                if (auto* rect = go.GetRectTransform()) {
                    rect->SetAnchoredPosition({p.x, p.y});
                    rect->SetSizeDelta({w, h});
                }
                t.SetLocalScale(glm::vec3(0.0f));
                t.SetLocalRotation(glm::quat(1, 0, 0, 0));
                if (auto* box = go.GetComponent<engine::BoxCollider>()) box->size = {w, h, h};
                GrabItemBehaviour* item = go.GetComponent<GrabItemBehaviour>();
                _grids[static_cast<size_t>(i)][static_cast<size_t>(j)] = item;
                if (item) {
                    _gridSubscriptions->Add(engine::AddTo(
                        item->OnFinishedMerge()->Subscribe([this](const GrabItemBehaviour::MergePair& pair) {
                            OnFinishedMerge(pair.first, pair.second);
                        }),
                        go));
                    _gridSubscriptions->Add(engine::AddTo(
                        item->OnFinishedRescue()->Subscribe([this](const GrabItemBehaviour::RescuePair& pair) {
                            OnFinishedRescue(pair.first, pair.second);
                        }),
                        go));
                }
            }

            const size_t template_ = static_cast<size_t>((i + j) % 2);
            if (template_ < itemBgSource.size() && itemBgSource[template_] && backgroundGridRoot) {
                engine::GameObject& go = world.Instantiate(itemBgSource[template_]->GetGameObject(),
                                                           &backgroundGridRoot->GetTransform(), true);
                if (auto* box = go.GetComponent<engine::BoxCollider>()) box->size = {w, h, h};
                engine::Transform& t = go.GetTransform();
                t.SetLocalPosition(glm::vec3(0.0f));
                if (auto* rect = go.GetRectTransform()) {
                    rect->SetAnchoredPosition({p.x, p.y});
                    rect->SetSizeDelta({w, h});
                }
                t.SetLocalScale(glm::vec3(1.0f));
                t.SetLocalRotation(glm::quat(1, 0, 0, 0));
                _itemBackGround[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                    go.GetComponent<ItemBackgroundGridBehaviour>();
            }
        }
    }
}

void BrinvaleController::DestroyAllOldGrids() {
    _gridSubscriptions->Clear();
    for (auto& column : _grids)
        for (auto& item : column) {
            if (item) CommonUtility::SafeDestroyGameObject(item.Get());
            item = nullptr;
        }
}

void BrinvaleController::DestroyAllOldGridBackgrounds() {
    for (auto& column : _itemBackGround)
        for (auto& bg : column) {
            if (bg) CommonUtility::SafeDestroyGameObject(bg.Get());
            bg = nullptr;
        }
}

void BrinvaleController::CreateItemOnStageByLevelDesignData() {
    const glm::ivec2 size = GridSize();
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            SetupWithCreateGridItemBackground(i, j, CellBackground(i, j), CellRestPosition(i, j));
            const LevelDesignData::CellItem cell =
                _lvDesignData->GetItemData(_itemConfig.get(), _userLv, _userStage, i, j);
            GrabItemBehaviour* item = GridItem(i, j);
            if (cell.itemType == eMergeItemType::Undefined || !item || !cell.itemData ||
                cell.itemData->gradeData.empty())
                continue;
            const LayoutData layout(cell.itemType, cell.grade, static_cast<uint8_t>(cell.itemData->gradeData.size()));
            SetupWithCreateInnerGridItem(i, j, item, layout, CellRestPosition(i, j), false, false);
            // The first lesson shows no check mark until the first merge.
            if (_userLv != 0 || _userStage != 0) UpdateMergeAbleCheckMarkAllItems();
        }
    }
}

void BrinvaleController::SetupWithCreateGridItemBackground(int x, int y, ItemBackgroundGridBehaviour* bg,
                                                           glm::vec3 /*stayWorldPos*/) {
    if (bg) bg->AttachIndex(x, y);
}

void BrinvaleController::SetupWithCreateInnerGridItem(int x, int y, GrabItemBehaviour* gridItem,
                                                      const LayoutData& layoutData, glm::vec3 stayWorldPos,
                                                      bool cantGrabMode, bool colliderDisable) {
    if (!gridItem) return;
    gridItem->AttachIndex(x, y)
        .AttachLayoutDataWithClone(layoutData)
        .AttachItemConfigSource(_itemConfig)
        .AttachItemData(_itemConfig->GetDataFromLayoutDataType(&layoutData))
        .AttachStayWorldPosition(stayWorldPos)
        .AttachCantGrab(cantGrabMode)
        .AttachColliderDisableMode(colliderDisable);
    gridItem->InstantiateItemByData();
    gridItem->StartSpawnAnimation();
}

GrabItemBehaviour* BrinvaleController::GridItem(int column, int row) const {
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= _grids.size()) return nullptr;
    const auto& c = _grids[static_cast<size_t>(column)];
    return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)].Get() : nullptr;
}

ItemBackgroundGridBehaviour* BrinvaleController::CellBackground(int column, int row) const {
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= _itemBackGround.size()) return nullptr;
    const auto& c = _itemBackGround[static_cast<size_t>(column)];
    return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)].Get() : nullptr;
}

glm::ivec2 BrinvaleController::GridSize() const {
    const int columns = static_cast<int>(_grids.size());
    return {columns, columns > 0 ? static_cast<int>(_grids.front().size()) : 0};
}

glm::vec3 BrinvaleController::CellRestPosition(int column, int row) const {
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= _gridWorldPos.size()) return glm::vec3(0.0f);
    const auto& c = _gridWorldPos[static_cast<size_t>(column)];
    return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)] : glm::vec3(0.0f);
}

// ---------------------------------------------------------------------------------------------------------------
// Grab, drag, drop and merge

glm::vec3 BrinvaleController::PointerPosition() const { return GetWorld().System<engine::Input>().MousePosition(); }

void BrinvaleController::TryGrab() {
    if (_grabObject) return;
    engine::RaycastHit hit;
    if (!_grabStartHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return;
    auto* item = hit.collider->GetComponent<GrabItemBehaviour>();
    if (!item || !item->CanGrab()) return;
    item->SetState(eGrabItemState::Drag);
    _grabObject = item;
    item->GetTransform().SetAsLastSibling();
}

void BrinvaleController::DragMove() {
    if (!_grabObject) return;
    engine::RaycastHit hit;
    if (!_dragHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return;
    _grabObject->SetWorldPosition(GetWorldPosInCanvasFromScreenPos(PointerPosition()));
}

glm::vec3 BrinvaleController::GetWorldPosInCanvasFromScreenPos(glm::vec3 screenPoint) const {
    glm::vec3 world(screenPoint.x, screenPoint.y, 0.0f);
    if (!itemCanvas) return world;
    const engine::RectTransform* rect = itemCanvas->GetGameObject().GetRectTransform();
    if (rect) engine::UIQueries::ScreenPointToWorldPointInRectangle(*rect, glm::vec2(screenPoint), nullptr, world);
    return world;
}

void BrinvaleController::TryDrop(bool calledByPauseMenuOpen) {
    if (!_grabObject) return;
    if (calledByPauseMenuOpen) {
        TryCancelGrab(false);
    } else if (!JudgeMergeOrRescueTap()) {
        // The failure path of the rescue judgement may already have let go of the item.
        if (GrabItemBehaviour* grabbed = _grabObject.Get()) {
            glm::ivec2 cell{-1, -1};
            GrabItemBehaviour* target = nullptr;
            if (JudgeSwapToEmptyGrid(cell)) target = GridItem(cell.x, cell.y);
            if (target && target != grabbed && target->IsEmptyGrid()) {
                const glm::ivec2 from = grabbed->GetIndex();
                grabbed->AttachIndex(cell.x, cell.y).AttachStayWorldPosition(CellRestPosition(cell.x, cell.y));
                _grids[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = grabbed;
                _grids[static_cast<size_t>(from.x)][static_cast<size_t>(from.y)] = target;
            } else {
                PlaySe(eSeType::ThrowDontNeedItem);
            }
            grabbed->BackToStayPosition(true);
        }
    }
    _grabObject = nullptr;
}

void BrinvaleController::TryCancelGrab(bool isMergeBack) {
    if (_grabObject) _grabObject->BackToStayPosition(isMergeBack);
}

bool BrinvaleController::JudgeSwapToEmptyGrid(glm::ivec2& index) {
    index = {-1, -1};
    engine::RaycastHit hit;
    if (!_bgGridHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return false;
    auto* bg = hit.collider->GetComponent<ItemBackgroundGridBehaviour>();
    if (!bg) return false;
    index = bg->Index();
    return true;
}

bool BrinvaleController::JudgeMergeOrRescueTap() {
    engine::RaycastHit hit;
    if (!_grabStartHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return JudgeDropRescueArea();
    auto* target = hit.collider->GetComponent<GrabItemBehaviour>();
    if (!target || !target->CanGrab() || !target->CanMerge(_grabObject.Get())) return false;
    PlaySe(eSeType::Merged);
    target->SetState(eGrabItemState::MergeWait);
    _grabObject->SetState(eGrabItemState::MergeMove);
    _grabObject->MoveToMergePosition(*target);
    return true;
}

void BrinvaleController::OnFinishedMerge(GrabItemBehaviour* mover, GrabItemBehaviour* goal) {
    if (!mover || !goal) return;
    mover->ToEmpty();
    mover->GetGameObject().SetActive(false);
    goal->TryUpgrade();
    goal->SetState(eGrabItemState::Stable);
    UpdateTutorialFinger(_tutorialStep, goal->GetIndex() == glm::ivec2(1, 1));
    Vibrate(eHapticType::MediumImpact);
    UpdateMergeAbleCheckMarkAllItems();
    _checkMarksShown = true;
    JudgeNoWinLeft();
}

void BrinvaleController::UpdateMergeAbleCheckMarkAllItems() {
    const std::vector<RescueTarget>* targets = CurrentTargets();
    const glm::ivec2 size = GridSize();
    for (int i = 0; i < size.x; ++i) {
        for (int j = size.y - 1; j >= 0; --j) {
            GrabItemBehaviour* item = GridItem(i, j);
            if (!item) continue;
            bool marked = false;
            if (targets)
                for (const RescueTarget& t : *targets) {
                    if (marked) break;
                    if (t.rescued) continue;
                    marked = item->CanCheckMark(t.data.targetItem, t.data.grade);
                }
            item->SetActiveCheckMark(marked);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Rescue judgement

std::vector<RescueTarget>* BrinvaleController::CurrentTargets() {
    if (_userStage < 0 || static_cast<size_t>(_userStage) >= _rescueTargetList.size()) return nullptr;
    return &_rescueTargetList[static_cast<size_t>(_userStage)];
}

const std::vector<RescueTarget>* BrinvaleController::CurrentTargets() const {
    if (_userStage < 0 || static_cast<size_t>(_userStage) >= _rescueTargetList.size()) return nullptr;
    return &_rescueTargetList[static_cast<size_t>(_userStage)];
}

bool BrinvaleController::JudgeDropRescueArea() {
    engine::RaycastHit hit;
    if (!_throwAreaHitRay->IsHit(GetWorld(), PointerPosition(), hit)) return false;
    GrabItemBehaviour* grabbed = _grabObject.Get();
    if (!grabbed) return false;

    if (!grabbed->IsFailedSoonItem()) {
        std::vector<RescueTarget>* targets = CurrentTargets();
        if (!targets) return false;
        for (RescueTarget& t : *targets) {
            RescueTargetBalloon* balloon = t.balloonBehaviour.Get();
            if (t.rescued || !balloon || !balloon->CanRescue(grabbed)) continue;
            balloon->SetState(eGrabItemState::MergeWait);
            grabbed->SetState(eGrabItemState::MergeMove);
            grabbed->MoveToRescuePosition(*balloon);
            t.rescued = true;
            HideTutorialFinger();
            return true;
        }
        return false;
    }

    // A failing item ends the level, even when a balloon asks for exactly that item.
    SendTrackingEventFailed();
    _isInteractable = false;
    _isFailed = true;
    grabbed->GetGameObject().SetActive(false);
    _grabObject = nullptr;
    if (sharkController)
        FailWithSharkAttack();
    else
        FailWithPlainPresentation();
    return true;
}

void BrinvaleController::FailWithPlainPresentation() {
    // A scene without stage backgrounds still plays the characters' failure and opens the panel.
    if (static_cast<size_t>(_userStage) < _backgroundList.size())
        if (BackgroundBehaviour* bg = _backgroundList[static_cast<size_t>(_userStage)].Get())
            if (auto* animator = bg->GetComponent<engine::Animator>()) animator->SetTrigger(IsFailed);
    if (const std::vector<RescueTarget>* targets = CurrentTargets())
        for (const RescueTarget& t : *targets) {
            RescueTargetBalloon* balloon = t.balloonBehaviour.Get();
            if (t.rescued || !balloon) continue;
            if (auto* animator = balloon->GetGameObject().GetComponentInParent<engine::Animator>())
                animator->SetTrigger(IsFailed);
        }
    if (hapticWrapperBehaviour)
        hapticWrapperBehaviour->HapticContinues(eHapticType::HeavyImpact, kPlainFailureHapticSeconds);
    After(kPlainFailurePanelSeconds, [this] { OpenResultFailed(); });
}

void BrinvaleController::FailWithSharkAttack() {
    engine::World& world = GetWorld();
    engine::GameObject* victim = nullptr;
    if (const std::vector<RescueTarget>* targets = CurrentTargets())
        for (const RescueTarget& t : *targets) {
            RescueTargetBalloon* balloon = t.balloonBehaviour.Get();
            if (t.rescued || !balloon) continue;
            balloon->StartHideAnimation();
            victim = &balloon->GetGameObject();
        }
    if (victim)
        if (auto* animator = victim->GetComponentInParent<engine::Animator>()) victim = &animator->GetGameObject();
    // Without a waiting character there is nobody for the shark to take; the panel still follows.
    if (victim) {
        engine::GameObject& shark = world.Instantiate(sharkController->GetGameObject());
        shark.GetTransform().SetParent(&victim->GetTransform(), true);
        shark.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        engine::Transform& pulled = victim->GetTransform();
        const float y = pulled.LocalPosition().y;
        engine::Tweens(world)
            .NewSequence()
            .AppendInterval(kSharkPullDelaySeconds)
            .Append(engine::Tweens(world).MoveLocalY(pulled, y - kSharkPullDepth, kSharkPullSeconds))
            .SetLink(*this);
        const engine::Ref<engine::GameObject> victimRef = victim;
        After(kSharkVictimHideSeconds, [victimRef] {
            if (engine::GameObject* v = victimRef.Get()) v->SetActive(false);
        });
    }
    if (hapticWrapperBehaviour) hapticWrapperBehaviour->HapticContinues(eHapticType::MediumImpact, kSharkHapticSeconds);
    After(kSharkFailurePanelSeconds, [this] { OpenResultFailed(); });
}

void BrinvaleController::OnFinishedRescue(GrabItemBehaviour* mover, RescueTargetBalloon* balloon) {
    if (!mover || !balloon) return;
    mover->ToEmpty();
    mover->GetGameObject().SetActive(false);
    balloon->ShowClearCheck();
    balloon->SetState(eGrabItemState::Rescue);
    balloon->Popup();
    balloon->TrySendSavedSignal();
    if (_soundManager) _soundManager->PlayRescuedSe();
    if (!_isFailed && IsClearStage()) {
        if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
            ForDesignersWorkLink::RequestShowStageClear(this, {camera->GetTransform().Position().x, 0.0f, 0.0f});
        _isInteractable = false;
        AllHideItems();
        CompleteCurrentStageProgressUI();
        After(kStageClearPauseSeconds, [this] { GoToNextStage(); });
    } else {
        UpdateMergeAbleCheckMarkAllItems();
        _checkMarksShown = true;
        JudgeNoWinLeft();
    }
    Vibrate(eHapticType::Success);
}

// ---------------------------------------------------------------------------------------------------------------
// Stage progression, results and pause

bool BrinvaleController::IsClearStage() const {
    const std::vector<RescueTarget>* targets = CurrentTargets();
    if (!targets) return true;
    // A target counts once its item has landed: with two flights in the air, the first to land clears nothing.
    return std::all_of(targets->begin(), targets->end(), [](const RescueTarget& t) {
        const RescueTargetBalloon* balloon = t.balloonBehaviour.Get();
        return t.rescued && (!balloon || balloon->GetState() != eGrabItemState::MergeWait);
    });
}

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
    _tutorialStep = 0;
    _grabObject = nullptr;
    if (IsLvClear(_userLv, s + 1)) {
        SendTrackingEventComplete();
        User->GameLevelUp(1);
        ReloadLevelFromUser();
        OpenResultSuccess();
        return;
    }
    User->SetGameStage(s + 1);
    ReloadLevelFromUser();
    const auto buildNext = [this] {
        InitializeStage();
        _isInteractable = true;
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
    _operationStep = eOperationStep::Result;
    if (pauseButton) pauseButton->GetGameObject().SetActive(false);
    if (optionMenu) optionMenu->GetGameObject().SetActive(false);
    PlaySe(eSeType::ClearAllSmallLv);
    ForDesignersWorkLink::RequestShowResult(this);
    if (!successResultUI) return;
    const engine::Ref<ui::SoundManager> sound = _soundManager;
    successResultUI->SetGameLevel(User->GameLv())
        .SetProgressCount(User->Exp())
        .StartProgressAnimation(User->Exp() + HeartCount.Value(), kResultProgressSeconds, engine::eEase::Linear)
        .SetEnableNextButtonDelay(kResultProgressSeconds)
        .SetEnableNextButtonOnPlaySe([sound] {
            if (sound) sound->PlaySe(eSeType::ClearResultOpen);
        });
    Own(successResultUI->OnClickNextButton()->Subscribe([this] {
        Vibrate(eHapticType::Success);
        OnSuccessCompletedSubject->OnNext({});
    }));
    successResultUI->GetGameObject().SetActive(true);
}

void BrinvaleController::OpenResultFailed() {
    PlaySe(eSeType::FailedSmallLv);
    CanOpenPause(false);
    IsPause = true;
    _operationStep = eOperationStep::Result;
    if (pauseButton) pauseButton->GetGameObject().SetActive(false);
    if (noWinLeftNotice) noWinLeftNotice->Hide();
    if (!failedResultUI) return;
    failedResultUI->SetGameLevel(User->GameLv() + 1);
    Own(failedResultUI->OnClickRetryButton()->Subscribe([this] {
        Vibrate(eHapticType::Success);
        ONRetryAsObservable->OnNext(true);
    }));
    failedResultUI->GetGameObject().SetActive(true);
}

void BrinvaleController::SendTrackingEventStart() {
    services::AnalyticsClient::Of(GetWorld()).LevelStarted(User->GetTrackingLevel(), User->GetLevelTryNum() + 1);
}

void BrinvaleController::SendTrackingEventComplete() {
    services::AnalyticsClient::Of(GetWorld()).LevelCompleted(User->GetTrackingLevel(), User->GetLevelTryNum() + 1);
    User->SetLevelTryNum(0);
}

void BrinvaleController::SendTrackingEventFailed() {
    services::AnalyticsClient::Of(GetWorld()).LevelFailed(User->GetTrackingLevel(), User->GetLevelTryNum() + 1);
}

void BrinvaleController::SetProgressUI(int lv, int loopedLv, int currentStage) {
    if (!progress) return;
    progress->Create(lv + 1, _lvDesignData->GetStageLength(loopedLv));
    for (int i = 0; i < currentStage; ++i) progress->SwitchToComplete(i, false);
}

void BrinvaleController::InitializeOptionMenu() {
    if (pauseButton)
        Own(pauseButton->OnClickAsObservable()->Where([this] { return CanOpenPause(); })->Subscribe([this] {
            Vibrate(eHapticType::Success);
            _isInteractable = false;
            IsPause = true;
            TryDrop(true);
            OpenPauseMenu();
            HoldTutorialFinger();
        }));
    if (!optionMenu) return;
    Own(optionMenu->OnClickedCloseButton()->Subscribe([this] {
        Vibrate(eHapticType::Success);
        if (optionMenu) optionMenu->GetGameObject().SetActive(false);
        // A menu left open over a result panel, or over a failure on its way, closes onto that result: play
        // does not resume under it.
        if (_operationStep == eOperationStep::Result || _isFailed) return;
        if (pauseButton) pauseButton->GetGameObject().SetActive(true);
        IsPause = false;
        _isInteractable = true;
        if (std::exchange(_tutorialFingerHeld, false))
            SetRouteOfTutorialFingerMove(_tutorialRouteFrom, _tutorialRouteTo);
    }));
    Own(optionMenu->OnClickedRetryButton()->Subscribe([this] {
        Vibrate(eHapticType::Success);
        ONRetryAsObservable->OnNext(false);
    }));
    Own(optionMenu->OnClickedHomeButton()->Subscribe([this] {
        Vibrate(eHapticType::Success);
        ONReturnToHomeAsObservable->OnNext(false);
    }));
}

void BrinvaleController::OpenPauseMenu() {
    if (!optionMenu) return;
    optionMenu->SetLevel(_userLv);
    optionMenu->GetGameObject().SetActive(true);
    if (pauseButton) pauseButton->GetGameObject().SetActive(false);
}

void BrinvaleController::PlaySe(ui::SoundManager::eSeType seType) {
    if (_soundManager) _soundManager->PlaySe(seType, 1.0f);
}

void BrinvaleController::Vibrate(haptics::eHapticType type) {
    if (hapticWrapperBehaviour) hapticWrapperBehaviour->Haptic(type);
}

void BrinvaleController::After(float seconds, std::function<void()> action) {
    engine::Tweens(GetWorld()).DelayedCall(seconds, std::move(action), engine::eTimeBase::Unscaled).SetLink(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// No win left

void BrinvaleController::InitializeNoWinLeftNotice() {
    if (!noWinLeftNotice || !noWinLeftNotice->retryButton) return;
    // The pause menu's retry: the level starts again.
    Own(noWinLeftNotice->OnClickRetryButton()->Subscribe([this] {
        if (!_noWinLeft || _operationStep == eOperationStep::Result) return;
        Vibrate(eHapticType::Success);
        _noWinLeft = false;
        _isInteractable = false;
        ONRetryAsObservable->OnNext(false);
    }));
}

void BrinvaleController::JudgeNoWinLeft() {
    if (!noWinLeftNotice || _noWinLeft || _isFailed || _operationStep == eOperationStep::Result) return;
    const std::vector<RescueTarget>* targets = CurrentTargets();
    if (!targets || targets->empty() || targets->size() > 32) return;
    // Items still in flight count where they started: a merge's two items can do all that its result can, and a
    // rescue's item is left over, so a drag not yet landed never makes the grid look lost.
    StagePuzzle puzzle(*_itemConfig);
    const glm::ivec2 size = GridSize();
    puzzle.columns = size.x;
    puzzle.rows = size.y;
    puzzle.start.cells.assign(static_cast<size_t>(size.x * size.y), PuzzleItem{});
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j) {
            const GrabItemBehaviour* item = GridItem(i, j);
            const LayoutData* layout = item ? item->GetLayoutData() : nullptr;
            if (!layout || item->IsEmptyGrid()) continue;
            puzzle.start.cells[static_cast<size_t>(puzzle.CellIndex({i, j}))] = {layout->targetItem, layout->grade};
        }
    bool unreachable = false;
    for (size_t k = 0; k < targets->size(); ++k) {
        const RescueTarget& t = (*targets)[k];
        puzzle.targets.push_back({t.data.targetItem, t.data.grade});
        if (t.rescued) puzzle.start.rescued |= 1u << k;
        // A character without a balloon takes nothing, so its stage never clears.
        else if (!t.balloonBehaviour)
            unreachable = true;
    }
    puzzle.start.marksShown = _checkMarksShown;
    if (!unreachable && HasWinLeft(puzzle, puzzle.start)) return;
    _noWinLeft = true;
    noWinLeftNotice->Show();
}

// ---------------------------------------------------------------------------------------------------------------
// Tutorial

void BrinvaleController::UpdateTutorialFinger(int step, bool context) {
    if (_userLv != 0 || _userStage >= 2) {
        _tutorialStep = -1;
        HideTutorialFinger();
        return;
    }
    const auto anchor = [](const engine::Ref<engine::RectTransform>& rect) {
        return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
    };
    if (_userStage == 0) {
        if (step == 0) {
            _tutorialStep = 1;
            SetRouteOfTutorialFingerMove(anchor(tutorialCenterAnchor), anchor(tutorialDropAnchor));
        } else {
            HideTutorialFinger();
        }
        return;
    }
    if (step == 0) {
        _tutorialStep = 1;
        SetRouteOfTutorialFingerMove(anchor(tutorialCenterAnchor), anchor(tutorialMergeAnchor));
    } else {
        _tutorialStep = 2;
        SetRouteOfTutorialFingerMove(context ? anchor(tutorialCenterAnchor) : anchor(tutorialMergeAnchor),
                                     anchor(tutorialDropAnchor));
    }
}

void BrinvaleController::SetRouteOfTutorialFingerMove(glm::vec2 fromPos, glm::vec2 toPos) {
    if (!tutorialFinger) return;
    _tutorialRouteFrom = fromPos;
    _tutorialRouteTo = toPos;
    if (IsPause) {
        // Shown once play resumes.
        HideTutorialFinger();
        _tutorialFingerHeld = true;
        return;
    }
    engine::RectTransform& finger = *tutorialFinger;
    finger.GetGameObject().SetActive(true);
    if (_tutorialFingerTween.IsPlaying()) _tutorialFingerTween.Kill(false);
    engine::TweenManager& tweens = engine::Tweens(GetWorld());
    const engine::Ref<engine::RectTransform> fingerRef = finger;
    engine::Sequence sequence = tweens.NewSequence();
    sequence
        .AppendCallback([fingerRef, fromPos] {
            if (engine::RectTransform* f = fingerRef.Get()) f->SetAnchoredPosition(fromPos);
        })
        .Append(tweens.MoveAnchored(finger, toPos, kFingerMoveSeconds))
        .AppendInterval(kFingerRestSeconds);
    sequence.SetLoops(-1);
    sequence.SetLink(*this);
    _tutorialFingerTween = sequence;
}

void BrinvaleController::HideTutorialFinger() {
    _tutorialFingerHeld = false;
    if (_tutorialFingerTween.IsPlaying()) _tutorialFingerTween.Kill(false);
    if (tutorialFinger) tutorialFinger->GetGameObject().SetActive(false);
}

void BrinvaleController::HoldTutorialFinger() {
    // The pause menu covers the grid the finger points at: it rests, and shows its route again on resuming.
    if (!_tutorialFingerTween.IsPlaying()) return;
    HideTutorialFinger();
    _tutorialFingerHeld = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Snapshot

void BrinvaleController::Describe(nlohmann::json& fields) const {
    fields["level"] = _userLv;
    fields["stage"] = _userStage;
    fields["gameLevel"] = User ? nlohmann::json(User->GameLv()) : nlohmann::json(nullptr);
    fields["gameStage"] = User ? nlohmann::json(User->GameStage()) : nlohmann::json(nullptr);
    fields["step"] = std::string(OperationStepName(_operationStep));
    fields["interactable"] = _isInteractable;
    fields["pause"] = IsPause;
    fields["canOpenPause"] = CanOpenPause();
    fields["tutorialStep"] = _tutorialStep;
    fields["noWinLeft"] = _noWinLeft;
    if (const GrabItemBehaviour* grabbed = _grabObject.Get())
        fields["grabbed"] = {grabbed->GetIndex().x, grabbed->GetIndex().y};
    else
        fields["grabbed"] = nullptr;
}

}  // namespace ingame
