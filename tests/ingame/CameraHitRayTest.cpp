/*
 * Casts rays from screen points into a grid scene and checks which objects answer. Each ray is
 * bound to one layer and a maximum distance, so the same point can hit an item, a tile or the
 * rescue area depending on the ray used. The tests cover filled, emptied and untouched cells, a
 * ray that is too short, and a scene without a main camera.
 */
#include <gtest/gtest.h>

#include "ingame/CameraHitRay.h"
#include "tests/ingame/GridFixture.h"

namespace {

using ingametest::GridScene;

// One ray per layer, all with the same generous reach, so that a miss comes from the layer or the
// position and not from the distance.
struct HitRays {
    explicit HitRays(engine::World& w)
        : grab{w, "GrabItem", 1000.0f}, tiles{w, "ItemBackgroundGrid", 1000.0f}, throwArea{w, "ThrowItem", 1000.0f} {}
    ingame::CameraHitRay grab;
    ingame::CameraHitRay tiles;
    ingame::CameraHitRay throwArea;
};

template <class T>
T* HitComponent(const ingame::CameraHitRay& ray, engine::World& w, glm::vec2 screen) {
    // Null stands for two results: nothing was hit, or the object hit lacks the component asked
    // for.
    engine::RaycastHit hit;
    if (!ray.IsHit(w, glm::vec3(screen, 0.0f), hit)) return nullptr;
    return hit.collider->GetGameObject().GetComponent<T>();
}

TEST(CameraHitRay, FindsTheCellUnderThePointerOnlyWhereAnItemStands) {
    GridScene s;
    HitRays rays{s.w};
    s.Place(0, 0, eMergeItemType::Ship, 0);
    s.Place(2, 1, eMergeItemType::Ship, 1);
    s.Place(1, 2, eMergeItemType::Ship, 0);
    // Lets the items finish growing in; they start at scale zero.
    s.h.StepSeconds(0.3);
    s.Item(1, 2).GetGameObject().SetActive(false);  // an emptied cell

    struct Case {
        int x, y;
        bool itemHit;
    } cases[] = {{0, 0, true}, {2, 1, true}, {1, 1, false}, {1, 2, false}, {2, 2, false}};
    for (const Case& c : cases) {
        const glm::vec2 at = s.ScreenOfCell(c.x, c.y);
        auto* item = HitComponent<ingame::GrabItemBehaviour>(rays.grab, s.w, at);
        EXPECT_EQ(item, c.itemHit ? &s.Item(c.x, c.y) : nullptr) << c.x << "," << c.y;
        // The tiles answer for every cell, emptied or not.
        auto* tile = HitComponent<ingame::ItemBackgroundGridBehaviour>(rays.tiles, s.w, at);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Index(), glm::ivec2(c.x, c.y));
    }
}

TEST(CameraHitRay, ReachesTheRescueAreaInTheWorldAndRespectsItsDistance) {
    GridScene s;
    s.h.Step();
    // Asking for a Transform below accepts whichever object the ray meets, so only the layer and
    // the reach decide the result.
    const glm::vec2 above = s.ScreenOfWorld({0, 5, 0});
    HitRays rays{s.w};
    EXPECT_NE(HitComponent<engine::Transform>(rays.throwArea, s.w, above), nullptr);
    EXPECT_EQ(HitComponent<engine::Transform>(rays.grab, s.w, above), nullptr);
    ingame::CameraHitRay tooShort{s.w, "ThrowItem", 5.0f};
    EXPECT_EQ(HitComponent<engine::Transform>(tooShort, s.w, above), nullptr);
    // Below the rescue area there is only the grid.
    EXPECT_EQ(HitComponent<engine::Transform>(rays.throwArea, s.w, s.ScreenOfCell(1, 1)), nullptr);
}

TEST(CameraHitRay, WithoutAMainCameraNothingIsHit) {
    GridScene s;
    s.Place(1, 1, eMergeItemType::Ship, 0);
    s.h.StepSeconds(0.3);
    // The cell holds an item that would otherwise be found, so the miss is due to the camera
    // alone.
    s.camera->GetGameObject().SetActive(false);
    engine::RaycastHit hit;
    EXPECT_FALSE(HitRays{s.w}.grab.IsHit(s.w, glm::vec3(s.ScreenOfCell(1, 1), 0), hit));
    EXPECT_EQ(hit.collider, nullptr);
}

}  // namespace
