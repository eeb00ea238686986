// Stage construction: the backgrounds and characters of every stage of the level, and the current stage's grid
// of items over its checkerboard of cell backgrounds.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "common/CommonUtility.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/RxFrame.h"
#include "engine/World.h"
#include "ingame/BrinvaleController.h"

namespace ingame {

namespace {

glm::vec3 WithX(glm::vec3 v, float x) { return {x, v.y, v.z}; }

}  // namespace

// Places a background for each stage of the level. It has to run before InitializeRescueTargets,
// which looks in this list for the anchors its characters stand on. Without sources the list stays
// empty and the characters stay under their stage objects.
void BrinvaleController::InitializeBackground() {
    _backgroundList.clear();
    _backgroundList.reserve(32);
    if (backgroundSources.empty()) return;
    const int stages = _lvDesignData->GetStageLength(_userLv);
    const glm::vec3 zero = _lvDesignData->GetBuildingZeroOffset(_userLv);
    // The design data gives the angles in degrees; glm's quaternion wants radians.
    const glm::quat rotation(glm::radians(_lvDesignData->GetBuildingZeroRotation(_userLv)));
    for (int s = 0; s < stages; ++s) {
        const glm::vec3 offset = _lvDesignData->GetBackgroundOffset(_userLv, s);
        BackgroundBehaviour* bg = CreateNextBackground();
        if (!bg) continue;
        engine::Transform& t = bg->GetTransform();
        // The parent is set first, so the local position, scale and rotation below are relative to
        // the building root.
        if (buildingRoot) t.SetParent(buildingRoot.Get(), true);
        t.SetLocalPosition(zero + offset);
        t.SetLocalScale(glm::vec3(1.0f));
        t.SetLocalRotation(rotation);
        _backgroundList.emplace_back(bg);
    }
}

// Goes round the sources in turn: with three of them, five calls use 0, 1, 2, 0, 1. The counter
// moves on even when the chosen source is null, so one empty slot doesn't block the ones after it.
BackgroundBehaviour* BrinvaleController::CreateNextBackground() {
    if (backgroundSources.empty()) return nullptr;
    const auto& source = backgroundSources[static_cast<size_t>(_instantiateBackgroundIndex) % backgroundSources.size()];
    ++_instantiateBackgroundIndex;
    if (!source) return nullptr;
    engine::GameObject& clone = GetWorld().Instantiate(source->GetGameObject());
    if (engine::Scene* own = GetGameObject().GetScene()) GetWorld().MoveGameObjectToScene(clone, *own);
    return clone.GetComponent<BackgroundBehaviour>();
}

// Goes round the characters as CreateNextBackground does, with a counter of its own that runs on
// across stages: with three sources and two characters in the first stage, the second stage begins
// with the third source.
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

// Builds the characters and balloons of all stages at once, not just the current one. The camera
// is moved from stage to stage on the way, to choose each balloon's side, and is put back at the
// end.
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
        // A stage without rescue data is treated as having no targets. It still gets its entry in
        // _rescueTargetList, which keeps that list's index equal to the stage number.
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
                // A second SetParent moves the character from its stage object to the background's
                // anchor. The local position set below is then measured from whichever parent came
                // last.
                if (engine::GameObject* anchor = _backgroundList[static_cast<size_t>(s)]->GetTargetAnchorRandom(i))
                    t.SetParent(&anchor->GetTransform(), true);
            }
            // A random shift in depth, up to margin.z either way, so the row isn't perfectly
            // straight.
            const float jitter = world.GetRandom().Range(-margin.z, margin.z);
            // Centres the row on its parent, less the stage offset. With three characters,
            // margin.x of 2 and no offset, the shift is 2 * 2 * -0.5 = -2, which gives x = -2, 0
            // and 2.
            t.SetLocalPosition(
                {margin.x * static_cast<float>(i) + (margin.x * static_cast<float>(m - 1) * -0.5f - stageOffset.x),
                 0.0f, stageOffset.z + characterOffset.z + jitter});
            t.SetLocalScale(glm::vec3(1.0f));
            t.SetLocalRotation(glm::quat(1, 0, 0, 0));
            actorObject.SetActive(true);
            TrySpecificItemLogic(item.logicType, &actorObject);

            RescueTargetBalloon* left = nullptr;
            RescueTargetBalloon* right = nullptr;
            // Takes the first balloon found on each side; a side the character lacks stays null.
            for (RescueTargetBalloon* balloon : actorObject.GetComponentsInChildren<RescueTargetBalloon>()) {
                if (balloon->IsLeft() && !left) left = balloon;
                if (!balloon->IsLeft() && !right) right = balloon;
            }
            // A character near the left edge of the screen shows its balloon on its right.
            float viewportX = 0.5f;
            if (camera) {
                engine::Transform& ct = camera->GetTransform();
                // Puts the camera where it stands for stage s, so the viewport test sees the
                // character where the player will.
                ct.SetPosition(WithX(ct.Position(), -_lvDesignData->GetCameraOffsetPosition(_userLv, s).x));
                viewportX = camera->WorldToViewportPoint(t.Position()).x;
            }
            // The limit is exclusive: 0.15 gives the right balloon, 0.2 the left. Without a camera
            // viewportX stays 0.5, which also gives the left.
            RescueTargetBalloon* used = viewportX < 0.2f ? right : left;
            RescueTargetBalloon* unused = viewportX < 0.2f ? left : right;
            if (unused) unused->GetGameObject().SetActive(false);
            if (used) used->GetGameObject().SetActive(true);

            RescueTarget target;
            target.balloonBehaviour = used;
            target.animator = actor;
            // The wanted grade fills the last two arguments alike, whereas a grid item passes the
            // number of its grades as the last one.
            target.data = LayoutData(item.itemType, static_cast<uint8_t>(item.grade), static_cast<uint8_t>(item.grade));
            SetupWithCreateBalloonItem(used, target.data);
            targets.push_back(std::move(target));
        }
        _rescueTargetList.push_back(std::move(targets));
    }
    // The loop left the camera at the last stage it measured, so it goes back to the current one.
    if (camera) {
        engine::Transform& ct = camera->GetTransform();
        ct.SetPosition(WithX(ct.Position(), -_lvDesignData->GetCameraOffsetPosition(_userLv, _userStage).x));
    }
}

// The layout and item data are attached before InstantiateItemByData, which builds the item from
// them. A character without a balloon on the chosen side arrives here as null and is skipped.
void BrinvaleController::SetupWithCreateBalloonItem(RescueTargetBalloon* behaviour, const LayoutData& layoutData) {
    if (!behaviour) return;
    behaviour->AttachLayoutDataWithClone(layoutData)
        .AttachItemConfigSource(_itemConfig)
        .AttachItemData(_itemConfig->GetDataFromLayoutDataType(&layoutData))
        .InstantiateItemByData()
        .StartSpawnAnimation();
}

// Values 1 to 3 switch on one option and switch off the other two: 2 shows Options/Rope and hides
// the tape and the chain. Any other value leaves the character as its template has it, and a path
// that isn't found is skipped.
void BrinvaleController::TrySpecificItemLogic(eLinkLogicType logicType, engine::GameObject* gameObj) {
    static constexpr std::array<const char*, 3> kPaths{"Options/Tape", "Options/Rope", "Options/Chain"};
    const int logic = static_cast<int>(logicType);
    if (!gameObj || logic < 1 || logic > 3) return;
    for (int p = 0; p < 3; ++p)
        if (engine::Transform* child = gameObj->GetTransform().Find(kPaths[static_cast<size_t>(p)]))
            child->GetGameObject().SetActive(p == logic - 1);
}

// Rebuilds the tables of positions, items and cell backgrounds for one stage, replacing the old
// objects. The items come out blank; CreateItemOnStageByLevelDesignData fills them afterwards.
void BrinvaleController::SetupSpawnWorldPosTable(int lv, int stage) {
    const glm::ivec2 size = _lvDesignData->GetStageSize(lv, stage);
    const int x = std::max(size.x, 0);
    const int y = std::max(size.y, 0);
    const glm::vec2 canvas = gridCanvasRoot ? gridCanvasRoot->SizeDelta() : glm::vec2(0.0f);
    const int a = std::max(x, y);

    _gridWorldPos.assign(static_cast<size_t>(x), std::vector<glm::vec3>(static_cast<size_t>(y), glm::vec3(0.0f)));
    // Both destroy calls walk the old tables, so they must come before the assigns below, which
    // would drop the references and leave the old objects in the scene.
    DestroyAllOldGrids();
    DestroyAllOldGridBackgrounds();
    _grids.assign(static_cast<size_t>(x), std::vector<engine::Ref<GrabItemBehaviour>>(static_cast<size_t>(y)));
    _itemBackGround.assign(static_cast<size_t>(x),
                           std::vector<engine::Ref<ItemBackgroundGridBehaviour>>(static_cast<size_t>(y)));
    // An empty stage stops here with empty tables, which also avoids dividing by zero below.
    if (a == 0) return;

    // Every cell has the canvas's proportions; a grid narrower than it is tall leans left, not centred.
    const float w = canvas.x / static_cast<float>(a);
    // On a 600 by 600 canvas, a grid of 3 columns and 4 rows divides by 4, so cells are 150 by
    // 150. The columns sit at x = -225, -75 and 75, which leaves the rightmost 150 free.
    const float h = canvas.y / static_cast<float>(a);
    engine::World& world = GetWorld();
    for (int i = 0; i < x; ++i) {
        for (int k = 0; k < y; ++k) {
            // k counts upwards from the bottom and j downwards from the top, so row 0 is the top
            // row. With four rows, k = 0 is row 3.
            const int j = y - 1 - k;
            const glm::vec3 p(w / 2 + (w * static_cast<float>(i) - canvas.x / 2),
                              h / 2 + (h * static_cast<float>(k) - canvas.y / 2), 0.0f);
            // Measured from the middle of the canvas, the same values that the anchored positions
            // below use.
            _gridWorldPos[static_cast<size_t>(i)][static_cast<size_t>(j)] = p;

            if (sourceGrid && gridCanvasRoot) {
                engine::GameObject& go = world.Instantiate(sourceGrid->GetGameObject(), gridCanvasRoot.Get(), true);
                engine::Transform& t = go.GetTransform();
                t.SetLocalPosition(glm::vec3(0.0f));
                if (auto* rect = go.GetRectTransform()) {
                    rect->SetAnchoredPosition({p.x, p.y});
                    rect->SetSizeDelta({w, h});
                }
                // A new item starts at zero scale and can't be seen; the spawn animation is
                // started later, and only for cells that hold something.
                t.SetLocalScale(glm::vec3(0.0f));
                t.SetLocalRotation(glm::quat(1, 0, 0, 0));
                // The collider gets the size of the cell, so a touch anywhere in the cell can hit
                // it.
                if (auto* box = go.GetComponent<engine::BoxCollider>()) box->size = {w, h, h};
                GrabItemBehaviour* item = go.GetComponent<GrabItemBehaviour>();
                _grids[static_cast<size_t>(i)][static_cast<size_t>(j)] = item;
                if (item) {
                    // Each subscription is held by _gridSubscriptions and also tied to its item's
                    // object, so it ends with whichever goes first. These callbacks finish what
                    // AnimateMerge and AnimateRescue start.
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

            // Neighbouring cells differ by one in i + j and so alternate between the two
            // templates: cell (0, 0) takes 0, (1, 0) takes 1 and (1, 1) takes 0 again.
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
    // Cleared before the items go, so none of them can call back into the controller while it is
    // being destroyed.
    _gridSubscriptions->Clear();
    for (auto& column : _grids)
        for (auto& item : column) {
            if (item) CommonUtility::SafeDestroyGameObject(item.Get());
            item = nullptr;
        }
}

// Empties the entries but keeps the table's size; SetupSpawnWorldPosTable resizes it afterwards.
void BrinvaleController::DestroyAllOldGridBackgrounds() {
    for (auto& column : _itemBackGround)
        for (auto& bg : column) {
            if (bg) CommonUtility::SafeDestroyGameObject(bg.Get());
            bg = nullptr;
        }
}

// Fills the blank grid from the design data. SetupSpawnWorldPosTable must have built the tables,
// and _play must be set, since the items receive it and the check marks are read from it.
void BrinvaleController::CreateItemOnStageByLevelDesignData() {
    const glm::ivec2 size = GridSize();
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            SetupWithCreateGridItemBackground(i, j, CellBackground(i, j), CellRestPosition(i, j));
            const LevelDesignData::CellItem cell =
                _lvDesignData->GetItemData(_itemConfig.get(), _userLv, _userStage, i, j);
            GrabItemBehaviour* item = GridItem(i, j);
            // A cell with nothing in it keeps its blank item in _grids; a drop into the cell needs
            // that entry to be there.
            if (cell.itemType == eMergeItemType::Undefined || !item || !cell.itemData ||
                cell.itemData->gradeData.empty())
                continue;
            const LayoutData layout(cell.itemType, cell.grade, static_cast<uint8_t>(cell.itemData->gradeData.size()));
            SetupWithCreateInnerGridItem(i, j, item, layout, CellRestPosition(i, j), false, false);
        }
    }
    // The rules say which items show a check mark (none on the lesson's first stage until its first merge).
    UpdateMergeAbleCheckMarkAllItems();
}

void BrinvaleController::SetupWithCreateGridItemBackground(int x, int y, ItemBackgroundGridBehaviour* bg,
                                                           glm::vec3 /*stayWorldPos*/) {
    // Gives the background its cell, which JudgeSwapToEmptyGrid later reads back from the ray's
    // hit.
    if (bg) bg->AttachIndex(x, y);
}

void BrinvaleController::SetupWithCreateInnerGridItem(int x, int y, GrabItemBehaviour* gridItem,
                                                      const LayoutData& layoutData, glm::vec3 stayWorldPos,
                                                      bool cantGrabMode, bool colliderDisable) {
    // The chain below comes before InstantiateItemByData because the item is built from the
    // attached data, and the spawn animation needs the built item.
    if (!gridItem) return;
    gridItem->AttachIndex(x, y)
        .AttachLayoutDataWithClone(layoutData)
        .AttachItemConfigSource(_itemConfig)
        .AttachItemData(_itemConfig->GetDataFromLayoutDataType(&layoutData))
        .AttachStayWorldPosition(stayWorldPos)
        .AttachCantGrab(cantGrabMode)
        .AttachColliderDisableMode(colliderDisable)
        .AttachStagePlay(_play);
    gridItem->InstantiateItemByData();
    gridItem->StartSpawnAnimation();
}

// Indices out of range give null, so callers can pass {-1, -1} or a cell beyond the edge and need
// only test the result.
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

// Read from the table, not the design data. The first column speaks for the others because they
// are all created with the same height; before any grid exists the size is {0, 0}.
glm::ivec2 BrinvaleController::GridSize() const {
    const int columns = static_cast<int>(_grids.size());
    return {columns, columns > 0 ? static_cast<int>(_grids.front().size()) : 0};
}

// A cell outside the table gives the zero vector, which is also the rest position of the middle
// cell in a 3 by 3 grid, so the result can't be used to test whether a cell exists.
glm::vec3 BrinvaleController::CellRestPosition(int column, int row) const {
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= _gridWorldPos.size()) return glm::vec3(0.0f);
    const auto& c = _gridWorldPos[static_cast<size_t>(column)];
    return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)] : glm::vec3(0.0f);
}

}  // namespace ingame
