/*
 * Checks that components found by type, and ray hits at equal distance, come back in object order.
 * Both tests attach components in another order than the objects were made, so an answer in order
 * of attachment would fail. The first test takes one world through deactivation, copying,
 * destruction and templates, and each expectation builds on the state left by the steps before it.
 * The ids tell which component an answer came from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Physics.h"
#include "engine/World.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::GameObject;

struct Tagged : engine::Component {
    int id = 0;
};
// Both types have Tagged as their base, so a search for Tagged must merge the two.
struct Marker : engine::ComponentT<Marker, Tagged> {};
struct Beacon : engine::ComponentT<Beacon, Tagged> {};

// Keeps the order in which the components were found, so comparing the vectors checks the order as
// well as the membership.
template <class T>
std::vector<int> Ids(const engine::World& w, bool includeInactive = false) {
    std::vector<int> ids;
    for (T* t : w.FindObjectsOfType<T>(includeInactive)) ids.push_back(t->id);
    return ids;
}

template <class T>
T& Add(GameObject& go, int id) {
    T& t = go.AddComponent<T>();
    t.id = id;
    return t;
}

// Finding by type answers in object order whatever order the components came in, merges derived types into that
// order, and follows activation, enabling, destruction, copies and templates.
TEST(FindByType, AnswersInObjectOrderAndFollowsTheObjectsLives) {
    testkit::Harness h;
    auto& w = h.World();
    w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
    w.LoadScene("S");
    GameObject& a = w.CreateGameObject("A");
    GameObject& b = w.CreateGameObject("B");
    GameObject& c = w.CreateGameObject("C", &a.GetTransform());
    Add<Marker>(b, 2);
    Add<Beacon>(c, 3);
    Add<Marker>(a, 1);  // added last, to the first object
    Add<Beacon>(a, 11);
    EXPECT_EQ(Ids<Marker>(w), (std::vector<int>{1, 2}));
    // C is a child of A and yet comes after B, so the order here is that of creation, not a walk
    // down the hierarchy. Within A the Marker added first precedes the Beacon.
    EXPECT_EQ(Ids<Tagged>(w), (std::vector<int>{1, 11, 2, 3}));
    EXPECT_EQ(w.FindObjectOfType<Tagged>()->id, 1);

    b.SetActive(false);
    // This Beacon stays disabled for the rest of the test, while B is made active again below.
    // That is why later searches for Tagged ask for inactive ones too.
    c.GetComponent<Beacon>()->SetEnabled(false);
    EXPECT_EQ(Ids<Tagged>(w), (std::vector<int>{1, 11}));
    EXPECT_EQ(Ids<Tagged>(w, true), (std::vector<int>{1, 11, 2, 3}));
    b.SetActive(true);

    GameObject& copy = w.Instantiate(a);
    // The copy takes A's child C along but not B, and starts with the ids of its originals. Adding
    // 100 turns 1, 11 and 3 into 101, 111 and 103.
    for (auto* t : copy.GetComponentsInChildren<Tagged>(true)) t->id += 100;
    EXPECT_EQ(Ids<Tagged>(w, true), (std::vector<int>{1, 11, 2, 3, 101, 111, 103}));

    // C goes with its parent A, whereas B loses only its Marker and lives on to receive a new one
    // below.
    w.Destroy(&a);
    w.Destroy(b.GetComponent<Marker>());
    EXPECT_EQ(Ids<Tagged>(w, true), (std::vector<int>{101, 111, 103})) << "asked to go: no longer found";
    h.Step();
    EXPECT_EQ(Ids<Tagged>(w, true), (std::vector<int>{101, 111, 103}));
    Add<Marker>(b, 4);
    // B is older than the copy, so its new Marker 4 comes before 101 although it was added later.
    EXPECT_EQ(Ids<Marker>(w), (std::vector<int>{4, 101}));

    w.GetResources().RegisterTemplate("Prefab", [](GameObject& root) { Add<Marker>(root, 50); });
    GameObject* prefab = w.GetResources().LoadTemplate("Prefab");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(Ids<Marker>(w, true), (std::vector<int>{4, 101})) << "templates are not in any scene";
    w.Instantiate(*prefab);
    EXPECT_EQ(Ids<Marker>(w), (std::vector<int>{4, 101, 50}));
}

// Of equally near colliders the ray reports the first in object order, also when it asks for the nearest only.
TEST(FindByType, NearestRayHitAmongEqualsIsTheFirstObject) {
    engine::World w;
    w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
    w.LoadScene("S");
    GameObject& first = w.CreateGameObject("First");
    GameObject& second = w.CreateGameObject("Second");
    GameObject& behind = w.CreateGameObject("Behind");
    // First and Second stay at the same place, so the ray meets them at equal distance; Behind
    // lies further along its direction. The colliders are added in reverse to tell object order
    // from attachment order.
    behind.GetTransform().SetPosition({0, 0, -3});
    behind.AddComponent<engine::BoxCollider>();
    second.AddComponent<engine::BoxCollider>();
    first.AddComponent<engine::BoxCollider>();
    const engine::Ray ray{{0, 0, 10}, {0, 0, -1}};
    auto hit = engine::Physics::Raycast(w, ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "First");
    auto all = engine::Physics::RaycastAll(w, ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->GetGameObject().Name(), "First");
    EXPECT_EQ(all[1].collider->GetGameObject().Name(), "Second");
    EXPECT_EQ(all[2].collider->GetGameObject().Name(), "Behind");
    // No frame is stepped here, so the next ray must already miss the destroyed collider.
    w.DestroyImmediate(&first);
    EXPECT_EQ(engine::Physics::Raycast(w, ray)->collider->GetGameObject().Name(), "Second");
}

}  // namespace
