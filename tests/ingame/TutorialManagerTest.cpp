/*
 * Checks that tutorial overlays are shown one at a time, and that the static ForDesignersWorkLink
 * calls find their receivers through the caller's world. TutorialScene builds a small scene with a
 * TutorialManager, its overlay objects and a separate caller component. The tests switch overlays
 * directly or through the link and compare the visible set after each group of calls. FlowProbe
 * stands in for the in-game flow and records the requests that reach it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ingame/ForDesignersWorkLink.h"
#include "ingame/TutorialManager.h"
#include "tests/testkit/Harness.h"

namespace {

using ingame::ForDesignersWorkLink;
using ingame::TutorialManager;
using eTutorialType = TutorialManager::eTutorialType;

// The in-game flow as in-game code sees it.
class FlowProbe : public engine::ComponentT<FlowProbe>, public ingame::IInGameFlowBehaviour {
public:
    // Counts calls, so a test can tell one request from a repeated one.
    void PleaseShowResult() override { ++results; }
    void PleaseShowStageClear(glm::vec3 offset) override { stageClears.push_back(offset); }
    int results = 0;
    std::vector<glm::vec3> stageClears;
};

// The scene callback captures this and fills in self, so the object has to stay where it was
// constructed. The manager can be looked up only after LoadScene has run the callback.
struct TutorialScene {
    // `withTap` false leaves the tap overlay unset.
    explicit TutorialScene(bool withTap = true) {
        w.RegisterScene("Tutorial", [this, withTap](engine::World& world, engine::Scene&) {
            auto& go = world.CreateGameObject("TutorialManager");
            auto overlay = [&](const char* name) {
                auto& o = world.CreateGameObject(name, &go.GetTransform());
                // Overlays start hidden, so whatever Shown() reports as visible was switched on by
                // the code under test.
                o.SetActive(false);
                return &o;
            };
            auto& created = go.AddComponent<TutorialManager>();
            created.eightSwipe = overlay("EightSwipe");
            created.swipeUp = overlay("SwipeUp");
            created.swipeDown = overlay("SwipeDown");
            created.longTap = overlay("LongTap");
            if (withTap) created.tap = overlay("Tap");
            // The caller sits on an object of its own, away from the manager, so a link call
            // cannot find the manager on the caller itself.
            self = &world.CreateGameObject("Controller").GetTransform();
        });
        w.LoadScene("Tutorial");
        manager = w.FindObjectOfType<TutorialManager>();
    }
    // The order is tap, long tap, eight swipe, swipe up, swipe down; the expected vectors in the
    // tests depend on it.
    std::vector<bool> Shown() const {
        return {Active(manager->tap), Active(manager->longTap), Active(manager->eightSwipe), Active(manager->swipeUp),
                Active(manager->swipeDown)};
    }
    // An unset reference counts as not shown, which lets Shown() work for the scene without a tap
    // overlay.
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }

    // The harness must be declared before w, since members are initialised in declaration order
    // and w is bound to its world.
    testkit::Harness h;
    engine::World& w = h.World();
    TutorialManager* manager = nullptr;
    engine::Component* self = nullptr;
};

TEST(TutorialManager, ShowsOneOverlayAtATime) {
    TutorialScene s;
    s.manager->Active(eTutorialType::SwipeUp);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{false, false, false, true, false}));
    s.manager->Active(eTutorialType::Tap);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{true, false, false, false, false}));
    s.manager->Inactive(eTutorialType::Tap);
    EXPECT_EQ(s.Shown(), (std::vector<bool>(5, false)));
}

TEST(TutorialManager, AnOverlayThatIsNotSetChangesNothing) {
    TutorialScene s(false);
    s.manager->Active(eTutorialType::SwipeDown);
    // Asking for the unset overlay must not hide the one on screen either: swipe down stays
    // visible through both calls.
    s.manager->Active(eTutorialType::Tap);
    s.manager->Inactive(eTutorialType::Tap);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{false, false, false, false, true}));
}

TEST(ForDesignersWorkLink, ReachesTheSceneTutorialThroughTheWorld) {
    TutorialScene s;
    ForDesignersWorkLink::RequestShowTutorialSwipeEight(s.self);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{false, false, true, false, false}));
    ForDesignersWorkLink::RequestShowTutorialLongTap(s.self);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{false, true, false, false, false}));
    // Without a caller there is no world to search, so both calls leave the long tap overlay as it
    // was.
    ForDesignersWorkLink::RequestShowTutorialLongTap(nullptr);
    ForDesignersWorkLink::RequestHideTutorial(nullptr);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{false, true, false, false, false}));
    ForDesignersWorkLink::RequestHideTutorial(s.self);
    EXPECT_EQ(s.Shown(), (std::vector<bool>(5, false)));
}

TEST(ForDesignersWorkLink, AsksTheInGameFlowForTheResultAndTheStageClearEffect) {
    TutorialScene s;
    // No in-game flow in the scene: nothing happens.
    EXPECT_NO_THROW(ForDesignersWorkLink::RequestShowResult(s.self));
    EXPECT_EQ(ForDesignersWorkLink::FindInGameFlow(s.w), nullptr);

    // The flow is added after a call that found none, so the next request has to look it up
    // afresh.
    auto& probe = s.w.CreateGameObject("InGameFlow").AddComponent<FlowProbe>();
    ForDesignersWorkLink::RequestShowResult(s.self);
    ForDesignersWorkLink::RequestShowStageClear(s.self, {12, 0, 0});
    ForDesignersWorkLink::RequestShowResult(nullptr);
    EXPECT_EQ(probe.results, 1);
    EXPECT_EQ(probe.stageClears, std::vector<glm::vec3>{glm::vec3(12, 0, 0)});
    // An inactive flow is not asked.
    probe.GetGameObject().SetActive(false);
    // The count stays at 1, which shows that the inactive probe was passed over.
    ForDesignersWorkLink::RequestShowResult(s.self);
    EXPECT_EQ(probe.results, 1);
}

}  // namespace
