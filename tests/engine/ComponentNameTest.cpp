/*
 * Checks the names components report for themselves, the fields they describe as JSON, and the
 * flow name a world stores. The two component types here carry no behaviour beyond a field to
 * describe and a template argument to print.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/UI.h"
#include "engine/World.h"

namespace game {
class RescueProbeBehaviour : public engine::ComponentT<RescueProbeBehaviour> {
public:
    int rescued = 3;
    void Describe(nlohmann::json& fields) const override { fields["rescued"] = rescued; }
};
}  // namespace game

namespace {

template <class T>
struct Holder : engine::ComponentT<Holder<T>> {};

TEST(ComponentName, IsTheClassNameWithoutNamespaces) {
    engine::World world;
    auto& go = world.CreateUIObject("Probe");
    EXPECT_EQ(go.AddComponent<engine::Image>().ClassName(), "Image");
    EXPECT_EQ(go.AddComponent<game::RescueProbeBehaviour>().ClassName(), "RescueProbeBehaviour");
    // The component's own namespace is dropped, but the template argument is left as written, so
    // its "engine::" stays.
    EXPECT_EQ(go.AddComponent<Holder<engine::Image>>().ClassName(), "Holder<engine::Image>");
    // A clone is still the same class.
    auto& copy = world.Instantiate(go);
    EXPECT_EQ(copy.GetComponent<game::RescueProbeBehaviour>()->ClassName(), "RescueProbeBehaviour");
}

TEST(ComponentName, DescribeFillsOnlyWhatTheComponentShows) {
    engine::World world;
    auto& go = world.CreateGameObject("Probe");
    // Starts as an empty object because a default-constructed json is null, which would not
    // compare equal to object() even if Describe added nothing.
    nlohmann::json plain = nlohmann::json::object();
    go.AddComponent<Holder<int>>().Describe(plain);
    EXPECT_EQ(plain, nlohmann::json::object());
    nlohmann::json fields = nlohmann::json::object();
    go.AddComponent<game::RescueProbeBehaviour>().Describe(fields);
    EXPECT_EQ(fields, nlohmann::json({{"rescued", 3}}));
}

TEST(ComponentName, WorldKeepsTheCurrentFlowName) {
    engine::World world;
    EXPECT_EQ(world.CurrentFlowName(), "");
    world.SetCurrentFlowName("FlowInGame");
    EXPECT_EQ(world.CurrentFlowName(), "FlowInGame");
    // An empty name puts the world back to how it began.
    world.SetCurrentFlowName("");
    EXPECT_EQ(world.CurrentFlowName(), "");
}

}  // namespace
