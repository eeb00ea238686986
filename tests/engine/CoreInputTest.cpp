/*
 * Tests the way from queued input to its receivers, then saved preferences and animator states.
 * Pointer tests put squares on a canvas, attach a Catcher that counts events, and move the pointer
 * through the harness. Key tests attach readers that poll Input from Update. Queued pointer input
 * shows up after the next step, so the tests step before they look at Input. The preferences test
 * opens several worlds one after another on the same directory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::GameObject;

// Counts the pointer events that reach it.
class Catcher : public engine::ComponentT<Catcher>,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IEndDragHandler {
public:
    int downs = 0, ups = 0, clicks = 0, dragBegins = 0, dragEnds = 0;
    // Taken from the event's pointerDrag, so a test can check which object the drag was attributed
    // to.
    engine::Ref<GameObject> lastDragged;
    void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
    void OnBeginDrag(const engine::PointerEventData& d) override {
        ++dragBegins;
        lastDragged = d.pointerDrag;
    }
    void OnEndDrag(const engine::PointerEventData&) override { ++dragEnds; }
};

struct UiFixture : ::testing::Test {
    testkit::Harness h;
    engine::World& w = h.World();
    GameObject* canvas = nullptr;
    void SetUp() override {
        w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
        w.LoadScene("S");
        canvas = &w.CreateUIObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // A square image of `size` centred at (x, y) in reference pixels.
    GameObject& Square(const char* name, float x, float y, float size, GameObject* parent = nullptr) {
        // Without a parent the square goes directly under the canvas.
        GameObject& go = w.CreateUIObject(name, &(parent ? parent : canvas)->GetTransform());
        auto* rt = go.GetRectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({size, size});
        go.AddComponent<engine::Image>();
        return go;
    }
};

using PointerRouting = UiFixture;

TEST_F(PointerRouting, TapClicksTheTopmostTargetOnly) {
    auto& below = Square("Below", 300, 300, 200).AddComponent<Catcher>();
    // Shares its centre with Below and is created later under the same parent, which puts it on
    // top.
    auto& above = Square("Above", 300, 300, 100).AddComponent<Catcher>();
    h.Tap({300, 300});
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 0);
    // The small square spans 250 to 350 and the big one 200 to 400 on both axes, so 380 lies in
    // the big one alone.
    h.Tap({380, 380});  // outside the small square, inside the big one
    EXPECT_EQ(below.clicks, 1);
    // Hits neither square, so the sum stays at one click for each.
    h.Tap({900, 900});
    EXPECT_EQ(above.clicks + below.clicks, 2);
}

TEST_F(PointerRouting, ReleasingElsewhereOrDraggingIsNoClick) {
    auto& a = Square("A", 200, 200, 100).AddComponent<Catcher>();
    Square("B", 600, 600, 100);
    h.PointerDown({200, 200});
    h.PointerUp({600, 600});
    EXPECT_EQ(a.downs, 1);
    EXPECT_EQ(a.ups, 1) << "up goes to the pressed object";
    EXPECT_EQ(a.clicks, 0);
    // The drag ends at x 230, still inside A, which spans 150 to 250. The missing click therefore
    // comes from dragging, not from releasing outside.
    h.Drag({200, 200}, {230, 200}, 3);
    EXPECT_EQ(a.dragBegins, 1);
    EXPECT_EQ(a.dragEnds, 1);
    EXPECT_EQ(a.lastDragged.Get(), &a.GetGameObject());
    EXPECT_EQ(a.clicks, 0);
}

TEST_F(PointerRouting, DragBeginsOnlyPastTheThreshold) {
    auto& a = Square("A", 200, 200, 100).AddComponent<Catcher>();
    h.PointerDown({200, 200});
    // A move of 9 units is too short, while 10 in total from the press is enough, so the limit
    // itself already counts as a drag.
    h.PointerMove({209, 200});
    EXPECT_EQ(a.dragBegins, 0);
    h.PointerMove({210, 200});
    EXPECT_EQ(a.dragBegins, 1);
    h.PointerUp({210, 200});
}

TEST_F(PointerRouting, BlockingGroupsScaleAndInputFlags) {
    GameObject& group = w.CreateUIObject("Group", &canvas->GetTransform());
    group.GetRectTransform()->Stretch();
    auto& cg = group.AddComponent<engine::CanvasGroup>();
    auto& inGroup = Square("InGroup", 500, 500, 100, &group).AddComponent<Catcher>();
    // With blocksRaycasts off, the pointer passes through everything in the group, including the
    // child square.
    cg.blocksRaycasts = false;
    h.Tap({500, 500});
    EXPECT_EQ(inGroup.clicks, 0);
    cg.blocksRaycasts = true;
    inGroup.GetTransform().SetLocalScale({3, 3, 1});
    // Scaled by 3, the 100 unit square spans 350 to 650 around 500. Unscaled it would end at 550,
    // so a hit at 620 proves that scale is part of the hit test.
    h.Tap({620, 500});  // only inside the scaled-up square
    EXPECT_EQ(inGroup.clicks, 1);

    auto& input = w.System<engine::Input>();
    input.QueuePointer(engine::ePointerAction::Down, {10, 20});
    h.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), glm::vec3(10, 20, 0));
    h.Step();
    // The "down" flag holds for the one frame in which the press arrived, while the held state
    // lasts until an Up is processed.
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    input.QueuePointer(engine::ePointerAction::Up, {10, 20});
    h.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
}

// Reads the Escape key every frame: whether it is down, and whether this reader got to take it.
class EscapeReader : public engine::ComponentT<EscapeReader> {
public:
    // One entry per Update: first whether the key was down, second whether this reader's take
    // succeeded.
    std::vector<std::pair<bool, bool>> frames;

protected:
    void Update() override {
        engine::Input& input = GetWorld().System<engine::Input>();
        const bool down = input.GetKeyDown(engine::eKey::Escape);
        // Taking the key does not hide it from GetKeyDown, so a reader that updates later still
        // sees it down but fails to take it.
        frames.emplace_back(down, input.TakeKeyDown(engine::eKey::Escape));
    }
};

TEST_F(PointerRouting, AKeyIsDownForItsFrameTakenOnceAndSeenInOrderWithThePointer) {
    auto& first = w.CreateGameObject("First").AddComponent<EscapeReader>();
    auto& second = w.CreateGameObject("Second").AddComponent<EscapeReader>();
    std::vector<std::string> seen;
    engine::Input& input = w.System<engine::Input>();
    input.SetEventObserver([&](engine::ePointerAction action, glm::vec2) {
        // Anything other than Down is written as "up", which is enough because this test queues
        // just those two actions.
        seen.push_back(action == engine::ePointerAction::Down ? "down" : "up");
    });
    input.SetKeyObserver([&](engine::eKey key) { seen.emplace_back(engine::KeyName(key)); });
    // Gives both readers a frame 0 with no key in it, to compare with the frame that has one.
    h.Step();
    input.QueuePointer(engine::ePointerAction::Down, {10, 10});
    h.Key(engine::eKey::Escape);
    input.QueuePointer(engine::ePointerAction::Up, {10, 10});
    h.Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "escape", "up"}));
    // Four frames are the first step, one frame run by Key and the final two. The key belongs to
    // frame 1, so frames 0, 2 and 3 must be quiet.
    ASSERT_EQ(first.frames.size(), 4u);
    ASSERT_EQ(second.frames.size(), 4u);
    for (size_t frame : {0u, 2u, 3u}) {
        EXPECT_FALSE(first.frames[frame].first || second.frames[frame].first) << "frame " << frame;
        EXPECT_FALSE(first.frames[frame].second || second.frames[frame].second) << "frame " << frame;
    }
    EXPECT_TRUE(first.frames[1].first && second.frames[1].first) << "both see the key down";
    // Requires exactly one success without fixing which reader gets it.
    EXPECT_NE(first.frames[1].second, second.frames[1].second) << "one of them takes it";
    EXPECT_EQ(engine::KeyFromName("escape"), engine::eKey::Escape);
    // Lookup is case-sensitive and an unknown name gives nullopt.
    EXPECT_EQ(engine::KeyFromName("Escape"), std::nullopt);
}

TEST(Preferences, SurviveARestartOnceSavedAndIgnoreADamagedFile) {
    testkit::TempDir dir;
    {
        // The inner scope destroys this world before the next one opens the same directory.
        engine::World w(engine::WorldOptions{.dataDir = dir.Path()});
        testkit::ErrorWatch errors(w.GetLog());
        w.GetPreferences().SetString("id", "abc");
        w.GetPreferences().SetInt("n", 5);
        w.NotifyApplicationQuit();
        EXPECT_FALSE(w.DeviceId().empty());
    }
    std::string firstDevice;
    {
        engine::World w(engine::WorldOptions{.dataDir = dir.Path()});
        EXPECT_EQ(w.GetPreferences().GetString("id"), "abc");
        EXPECT_EQ(w.GetPreferences().GetInt("n"), 5);
        // The id compared below comes from this second world. The first one is just checked for
        // having an id at all.
        firstDevice = w.DeviceId();
    }
    engine::World again(engine::WorldOptions{.dataDir = dir.Path()});
    EXPECT_EQ(again.DeviceId(), firstDevice) << "the device id is stable";
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the next world reads it. Column 2 in the expected message is the "b", where a quoted
    // key should begin.
    std::ofstream(dir.Path() / "prefs.json") << "{broken";
    testkit::ErrorWatch errors;
    errors.Expect("[Preferences] " + (dir.Path() / "prefs.json").string() +
                  " is malformed at line 1, column 2: syntax error while parsing object key");
    // The sink goes in through the options so that errors logged during construction are caught
    // too, before GetLog could be called.
    engine::World damaged(engine::WorldOptions{.dataDir = dir.Path(), .logSinks = {errors.Sink()}});
    // A damaged file leaves the preferences empty, and the world still comes up.
    EXPECT_FALSE(damaged.GetPreferences().HasKey("id"));
}

TEST(Animators, TriggersMoveToStatesAndPlayResumesAtANormalizedTime) {
    struct Enter : engine::StateMachineBehaviour {
        int* count;
        explicit Enter(int* c) : count(c) {}
        // The copy shares the count pointer, so entries are counted in the test's own variable
        // whichever copy the animator runs.
        std::unique_ptr<engine::StateMachineBehaviour> Clone() const override { return std::make_unique<Enter>(*this); }
        void OnStateEnter(engine::Animator&) override { ++*count; }
    };
    testkit::Harness h;
    auto& w = h.World();
    w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
    w.LoadScene("S");
    int entered = 0;
    auto& anim = w.CreateGameObject("Actor").AddComponent<engine::Animator>();
    anim.states = {{"Idle", 1.0f, true, "", {}}, {"Saved", 2.0f, false, "", {std::make_shared<Enter>(&entered)}}};
    anim.transitions = {{engine::Animator::StringToHash("isSaved"), "Saved"}};
    anim.defaultState = "Idle";
    // The component was enabled by AddComponent, before it had any states. Switching it off and on
    // makes it enter the default state, without a frame in between.
    anim.SetEnabled(false);
    anim.SetEnabled(true);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    anim.SetTrigger("isSaved");
    h.Step();
    EXPECT_EQ(anim.CurrentStateName(), "Saved");
    EXPECT_EQ(entered, 1);
    // Playing the state that is already current enters it again, hence the second count. No step
    // follows, so the time is still the requested 0.5.
    anim.Play("Saved", 0, 0.5f);
    EXPECT_NEAR(anim.NormalizedTime(), 0.5f, 1e-6);
    EXPECT_EQ(entered, 2);
}

}  // namespace
