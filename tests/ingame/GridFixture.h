/*
 * Registers a scene whose builder makes every object in code, then keeps raw pointers to the parts
 * tests touch. The constructor asks for that scene, so the pointers are null until Build has run,
 * and Place and the screen helpers depend on them. Build lays an empty item and a background tile
 * on each cell, and Place then turns one of those waiting items into a real piece. CellPosition is
 * the shared source of cell coordinates: Build positions tiles and items with it and Place hands
 * it to the item as its rest position.
 */
#pragma once
// A small in-game scene for the component tests: an orthographic main camera (100 pixels per world unit on the
// 1080 x 1920 screen), a screen-space item canvas seen by it with a 900 x 900 grid root, grid items and cell
// tiles with box colliders sized to their cells, a rescue area collider, and a character with two balloons.
// Screen positions are always computed from the objects, as a finger would find them.
#include <memory>
#include <string>
#include <vector>

#include "common/PhysicsLayers.h"
#include "config/ItemConfig.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "ingame/GrabItemBehaviour.h"
#include "ingame/ItemBackgroundGridBehaviour.h"
#include "ingame/RescueTargetBalloon.h"
#include "tests/testkit/Harness.h"

namespace ingametest {

// Ship: 3 grades; Dynamite: 3 grades, failing from grade 1.
inline std::shared_ptr<ItemConfig> MakeItemConfig() {
    // Each glyph becomes one grade, in list order, so the index in gradeData is the 0-based grade:
    // for the ship, 0 is ⛵ and 2 is 🚢. The glyph also names the target material, which lets a test
    // tell grades apart by material name.
    auto config = std::make_shared<ItemConfig>();
    auto grades = [](const std::vector<std::string>& glyphs) {
        std::vector<ItemLinkData> out;
        for (const auto& g : glyphs) {
            ItemLinkData link;
            link.sprite = engine::Sprite::Emoji(g, g);
            link.targetMaterial = std::make_shared<engine::Material>();
            link.targetMaterial->name = g;
            // The material shares the link's sprite object as its texture instead of creating a
            // second one.
            link.targetMaterial->mainTexture = link.sprite;
            out.push_back(link);
        }
        return out;
    };
    auto ship = std::make_shared<ItemData>();
    ship->itemType = eMergeItemType::Ship;
    ship->gradeData = grades({"⛵", "🚤", "🚢"});
    auto dynamite = std::make_shared<ItemData>();
    dynamite->itemType = eMergeItemType::Dynamite;
    dynamite->gradeData = grades({"🧨", "💣", "💥"});
    dynamite->isFailedItem = true;
    dynamite->failedMinGrade = 1;
    config->configs = {ship, dynamite};
    return config;
}

class GridScene {
public:
    static constexpr float kCanvasSize = 900.0f;

    // The scene builder captures this, so the fixture must stay at the same address while its
    // world can load the scene. Build also reads _columns and _rows; that works because the load
    // happens in the constructor body, after all members are initialised.
    explicit GridScene(int columns = 3, int rows = 3) : _columns(columns), _rows(rows) {
        w.RegisterScene("Grid", [this](engine::World& world, engine::Scene&) { Build(world); });
        w.LoadScene("Grid");
    }

    // Must stay declared before w, which is initialised from it. Members are destroyed in reverse
    // order, so the harness also outlives the members below it.
    testkit::Harness h;
    engine::World& w = h.World();
    std::shared_ptr<ItemConfig> config = MakeItemConfig();
    // These pointers do not own anything. Build fills them with objects that live in the world of
    // h.
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* gridRoot = nullptr;
    engine::GameObject* rescueArea = nullptr;
    engine::Animator* character = nullptr;
    ingame::RescueTargetBalloon* leftBalloon = nullptr;
    ingame::RescueTargetBalloon* rightBalloon = nullptr;
    // [column][row]
    std::vector<std::vector<ingame::GrabItemBehaviour*>> items;
    std::vector<std::vector<ingame::ItemBackgroundGridBehaviour*>> tiles;

    // Column first, then row, with no range check: x must be below the column count and y below
    // the row count.
    ingame::GrabItemBehaviour& Item(int x, int y) { return *items[x][y]; }

    // The rest position of a cell inside the grid root, row 0 at the top.
    glm::vec3 CellPosition(int x, int y) const {
        // Cells are square, sized by the longer side of the grid. With 3 x 3 a cell is 300 wide:
        // cell (0, 0) has k = 2 and lies at (-300, 300), cell (2, 2) has k = 0 and lies at (300,
        // -300). A shorter side is not centred: with 3 columns and 2 rows the rows lie at y = 0
        // and y = -300, leaving the top third of the root free.
        const float a = static_cast<float>(std::max(_columns, _rows));
        const float cw = kCanvasSize / a;
        const float ch = kCanvasSize / a;
        const int k = _rows - 1 - y;
        return {cw / 2 + (cw * static_cast<float>(x) - kCanvasSize / 2),
                ch / 2 + (ch * static_cast<float>(k) - kCanvasSize / 2), 0.0f};
    }

    // Puts an item of `type` and 0-based `grade` into cell (x, y) as the stage builder does, spawning it.
    ingame::GrabItemBehaviour& Place(int x, int y, eMergeItemType type, int grade) {
        ingame::GrabItemBehaviour& item = Item(x, y);
        // Needed here only for the number of grades. It is dereferenced on the next line, so
        // config must hold an entry for the type.
        const auto data = config->GetDataFromItemType(type);
        // Grade and grade count are narrowed to 8 bits, so both must fit in 0 to 255. The layout
        // is a local variable and is gone once Place returns.
        LayoutData layout(type, static_cast<uint8_t>(grade), static_cast<uint8_t>(data->gradeData.size()));
        // Index, layout, item data and rest position are attached before the two calls below,
        // which build the item from its data and start its spawn animation.
        item.AttachIndex(x, y)
            .AttachLayoutDataWithClone(layout)
            .AttachItemConfigSource(config)
            .AttachItemData(config->GetDataFromLayoutDataType(&layout))
            .AttachStayWorldPosition(CellPosition(x, y))
            .AttachCantGrab(false)
            .AttachColliderDisableMode(false);
        item.InstantiateItemByData();
        item.StartSpawnAnimation();
        return item;
    }

    // Where a UI element is drawn, in screen pixels.
    glm::vec2 ScreenOf(const engine::GameObject& go) const {
        // The rectangle is measured in the canvas's reference units, so its centre is scaled by
        // screen size over reference size: on a screen half as wide as the reference, x = 300
        // becomes 150. The object must have a RectTransform; plain world objects go through
        // ScreenOfWorld.
        const engine::Rect r = engine::UIQueries::ScreenRect(*go.GetRectTransform());
        const glm::vec2 toScreen(w.ScreenWidth() / canvas->referenceResolution.x,
                                 w.ScreenHeight() / canvas->referenceResolution.y);
        return r.Center() * toScreen;
    }
    // Uses the item's own rectangle, so the result follows the item when it has moved away from
    // its cell.
    glm::vec2 ScreenOfCell(int x, int y) const { return ScreenOf(items[x][y]->GetGameObject()); }
    // Where a world object appears, in screen pixels.
    glm::vec2 ScreenOfWorld(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

private:
    void Build(engine::World& world) {
        // The layer constants are used by SetLayer further down, so the layers are registered
        // before any object is made.
        PhysicsLayers::Register(world);
        auto& camGo = world.CreateGameObject("Main Camera");
        camGo.SetTag("MainCamera");
        camGo.GetTransform().SetPosition({0, 0, 10});
        camera = &camGo.AddComponent<engine::Camera>();
        // Half the visible height in world units: 19.2 units over 1920 pixels give 100 pixels per
        // unit.
        camera->orthographicSize = 9.6f;

        // The rescue area: a world box above the grid.
        rescueArea = &world.CreateGameObject("RescueArea");
        rescueArea->SetLayer(PhysicsLayers::ThrowItem);
        rescueArea->GetTransform().SetPosition({0, 5, 0});
        // Centred on y = 5 and 6 high, the box covers y = 2 to 8, which is 200 to 800 pixels above
        // the middle of the screen. Its width of 10.8 units is the full 1080 pixels.
        rescueArea->AddComponent<engine::BoxCollider>().size = {10.8f, 6.0f, 1.0f};

        auto& charGo = world.CreateGameObject("Character");
        charGo.GetTransform().SetPosition({2, 6, 0});
        character = &charGo.AddComponent<engine::Animator>();
        // The offsets are local to the character at (2, 6), so the balloons hang at (1, 7.5) and
        // (3, 7.5), both within the bounds of the rescue area.
        leftBalloon = &MakeBalloon(world, charGo, true, {-1, 1.5f, 0});
        rightBalloon = &MakeBalloon(world, charGo, false, {1, 1.5f, 0});

        auto& canvasGo = world.CreateUIObject("ItemCanvas");
        canvas = &canvasGo.AddComponent<engine::Canvas>();
        canvas->renderMode = engine::eCanvasRenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        // Tiles and items have separate roots with equal position and size, so the same anchored
        // position puts a tile and its item on the same spot.
        auto& bgRootGo = world.CreateUIObject("BackgroundGridRoot", &canvasGo.GetTransform());
        bgRootGo.GetRectTransform()->SetAnchoredPosition({0, -400});
        bgRootGo.GetRectTransform()->SetSizeDelta({kCanvasSize, kCanvasSize});
        auto& rootGo = world.CreateUIObject("GridCanvasRoot", &canvasGo.GetTransform());
        gridRoot = rootGo.GetRectTransform();
        gridRoot->SetAnchoredPosition({0, -400});
        gridRoot->SetSizeDelta({kCanvasSize, kCanvasSize});

        // Must be the same division as in CellPosition; otherwise cell sizes and cell spacing
        // would no longer agree and the colliders would overlap or leave gaps.
        const float a = static_cast<float>(std::max(_columns, _rows));
        const glm::vec2 cell(kCanvasSize / a, kCanvasSize / a);
        items.assign(_columns, std::vector<ingame::GrabItemBehaviour*>(_rows, nullptr));
        tiles.assign(_columns, std::vector<ingame::ItemBackgroundGridBehaviour*>(_rows, nullptr));
        for (int x = 0; x < _columns; ++x)
            for (int y = 0; y < _rows; ++y) {
                const glm::vec3 p = CellPosition(x, y);
                auto& tileGo = world.CreateUIObject("Tile", &bgRootGo.GetTransform());
                tileGo.SetLayer(PhysicsLayers::ItemBackgroundGrid);
                tileGo.GetRectTransform()->SetAnchoredPosition(glm::vec2(p));
                tileGo.GetRectTransform()->SetSizeDelta(cell);
                tileGo.AddComponent<engine::Image>();
                tileGo.AddComponent<engine::BoxCollider>().size = {cell.x, cell.y, cell.y};
                tiles[x][y] = &tileGo.AddComponent<ingame::ItemBackgroundGridBehaviour>().AttachIndex(x, y);

                auto& itemGo = world.CreateUIObject("GridItem", &rootGo.GetTransform());
                itemGo.SetLayer(PhysicsLayers::GrabItem);
                auto* rt = itemGo.GetRectTransform();
                rt->SetAnchoredPosition(glm::vec2(p));
                rt->SetSizeDelta(cell);
                // At scale zero the item and its Check child start with no visible size, so a cell
                // that has not been filled shows just its tile.
                itemGo.GetTransform().SetLocalScale(glm::vec3(0.0f));
                auto& image = itemGo.AddComponent<engine::Image>();
                itemGo.AddComponent<engine::BoxCollider>().size = {cell.x, cell.y, cell.y};
                auto& checkGo = world.CreateUIObject("Check", &itemGo.GetTransform());
                auto& check = checkGo.AddComponent<engine::Image>();
                auto& item = itemGo.AddComponent<ingame::GrabItemBehaviour>();
                item.itemImage = &image;
                item.clearCheckImage = &check;
                items[x][y] = &item;
            }
    }

    static ingame::RescueTargetBalloon& MakeBalloon(engine::World& world, engine::GameObject& parent, bool left,
                                                    glm::vec3 local) {
        // Parented to the character, so the balloon moves along with it, and local is an offset
        // from the character.
        auto& go = world.CreateGameObject(left ? "BalloonLeft" : "BalloonRight", &parent.GetTransform());
        go.GetTransform().SetLocalPosition(local);
        go.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
        auto& renderer = go.AddComponent<engine::MeshRenderer>();
        auto& check = world.CreateGameObject("Check", &go.GetTransform());
        auto& balloon = go.AddComponent<ingame::RescueTargetBalloon>();
        balloon.itemImage = &renderer;
        // For a balloon the check mark is a whole game object, while grid items point to an Image
        // component.
        balloon.clearCheckImage = &check;
        balloon.isLeft = left;
        return balloon;
    }

    int _columns;
    int _rows;
};

}  // namespace ingametest
