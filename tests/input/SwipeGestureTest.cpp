/*
 * Checks how a touch on a surface becomes swipe, start, end and hold events. SwipeScene builds a
 * full-screen surface with a SwipeGesture, logs the named events in order and counts holds
 * separately. Elapsed time comes from a manual clock, while frames come from the harness, so swipe
 * limits can be hit exactly and holds counted per frame. The table-driven cases cover distance and
 * time limits; the remaining tests cover holding, reactivation and drags begun elsewhere.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/PointerEvents.h"
#include "engine/UI.h"
#include "input/SwipeGesture.h"
#include "tests/testkit/Harness.h"

namespace {

// The drag begins once the finger has moved this far from where it went down; only the travel from there counts.
constexpr glm::vec2 kPressOffset{0, 12};

// A swipe needs at least this distance along an axis and must take less than this time: reaching
// the distance exactly counts, reaching the time exactly does not.
struct Thresholds {
    float seconds = 1.0f;
    float distance = 10.0f;
};

// A touch surface over the whole screen, the wall clock set by hand.
struct SwipeScene {
    explicit SwipeScene(Thresholds thresholds = {}) {
        // The clock moves only through Advance, so the frames that the harness steps add nothing
        // to the measured duration.
        w.GetTime().SetWallClock(clock.AsWallClock());
        // The callback captures the constructor's parameter by reference, so the scene has to be
        // loaded before the constructor returns.
        w.RegisterScene("Test", [&](engine::World& world, engine::Scene&) {
            auto& canvas = world.CreateUIObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            surface = &world.CreateUIObject("TouchSurface", &canvas.GetTransform());
            // The surface fills the canvas, so the tests can press at widely spread points and
            // still hit it.
            surface->GetRectTransform()->Stretch();
            surface->AddComponent<engine::Image>();
            gesture = &surface->AddComponent<input::SwipeGesture>();
            gesture->thresholdSeconds = thresholds.seconds;
            gesture->thresholdDistance = thresholds.distance;
        });
        w.LoadScene("Test");
        Log(gesture->OnSwipeLeft(), "left");
        Log(gesture->OnSwipeRight(), "right");
        Log(gesture->OnSwipeDown(), "down");
        Log(gesture->OnSwipeUp(), "up");
        Log(gesture->OnStartTap(), "start");
        Log(gesture->OnEndTap(), "end");
        // Holds arrive once per frame while a finger is down; counting them apart keeps the event
        // log short enough to compare whole.
        subscriptions.Add(gesture->OnHoldTap()->Subscribe([this] { ++holds; }));
        h.Step();
    }

    testkit::Harness h;
    engine::World& w = h.World();
    engine::ManualClock clock;
    engine::GameObject* surface = nullptr;
    input::SwipeGesture* gesture = nullptr;
    std::vector<std::string> events;
    int holds = 0;
    engine::CompositeDisposable subscriptions;

    // The name is captured by value because the callback outlives this call.
    void Log(const engine::Observable<engine::Unit>& stream, const std::string& name) {
        subscriptions.Add(stream->Subscribe([this, name] { events.push_back(name); }));
    }
    // A finger goes down, moves until the drag begins at `from`, and `seconds` later is lifted at `to`.
    void Swipe(glm::vec2 from, glm::vec2 to, double seconds) {
        // The press lands 12 units above the start and the move to it begins the drag. For
        // LeftThenUp the finger goes down at (100, 112), the drag starts at (100, 100) and the
        // release at (89, 120) gives a travel of (-11, 20).
        h.PointerDown(from + kPressOffset);
        h.PointerMove(from);
        // The clock moves after the drag has begun and before the release, so the measured
        // duration is exactly the given seconds.
        clock.Advance(seconds);
        h.PointerMove(to);
        h.PointerUp(to);
    }
    // Leaves the swipe events in the order they were published, so a diagonal swipe is compared as
    // a sequence.
    std::vector<std::string> Directions() const { return Without({"start", "end"}); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

private:
    std::vector<std::string> Without(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (std::find(names.begin(), names.end(), e) == names.end()) out.push_back(e);
        return out;
    }
};

struct SwipeCase {
    const char* name;
    glm::vec2 from;
    glm::vec2 to;
    double seconds;
    Thresholds thresholds;
    std::vector<std::string> expected;
};

// GoogleTest finds this function by overload lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class Swipes : public testing::TestWithParam<SwipeCase> {};

TEST_P(Swipes, EachAxisIsJudgedOnItsOwnAgainstTheThresholds) {
    const SwipeCase& c = GetParam();
    SwipeScene s(c.thresholds);
    s.Swipe(c.from, c.to, c.seconds);
    EXPECT_EQ(s.Directions(), c.expected);
    // A touch gives one start and one end even when it is too short or too slow to be a swipe.
    EXPECT_EQ(s.Count("start"), 1);
    EXPECT_EQ(s.Count("end"), 1);
}

const Thresholds kDefaults{};
const Thresholds kScene{0.25f, 50.0f};

// JustShortOfTheDistance travels 9.5 on both axes, about 13.4 in a straight line, and still gives
// nothing, so the axes are not combined. When both axes qualify, the horizontal event comes first.
// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Swipes,
    testing::Values(SwipeCase{"LeftWithShortVerticalTravel", {100, 100}, {60, 95}, 0.4, kDefaults, {"left"}},
                    SwipeCase{"LeftThenUp", {100, 100}, {89, 120}, 0.5, kDefaults, {"left", "up"}},
                    SwipeCase{"RightThenDown", {100, 100}, {150, 40}, 0.5, kDefaults, {"right", "down"}},
                    SwipeCase{"ExactlyTheDistanceRight", {100, 100}, {110, 100}, 0.5, kDefaults, {"right"}},
                    SwipeCase{"ExactlyTheDistanceDown", {100, 100}, {100, 90}, 0.5, kDefaults, {"down"}},
                    SwipeCase{"JustShortOfTheDistance", {100, 100}, {109.5f, 90.5f}, 0.5, kDefaults, {}},
                    SwipeCase{"JustInsideTheTime", {100, 100}, {600, 100}, 0.999, kDefaults, {"right"}},
                    SwipeCase{"ExactlyTheTime", {100, 100}, {600, 100}, 1.0, kDefaults, {}},
                    SwipeCase{"LongAfterTheTime", {100, 100}, {600, 900}, 3.0, kDefaults, {}},
                    SwipeCase{"SceneDistanceReached", {300, 300}, {250, 300}, 0.2, kScene, {"left"}},
                    SwipeCase{"SceneDistanceMissed", {300, 300}, {251, 349}, 0.2, kScene, {}},
                    SwipeCase{"SceneTimeMissed", {300, 300}, {300, 500}, 0.25, kScene, {}}),
    [](const testing::TestParamInfo<SwipeCase>& row) { return std::string(row.param.name); });

TEST(SwipeGesture, ATouchHeldForNFramesPublishesNHoldTapsBetweenOneStartAndOneEnd) {
    SwipeScene s;
    constexpr int kFrames = 25;
    s.h.PointerDown({500, 500});
    EXPECT_EQ(s.events, std::vector<std::string>{"start"});
    EXPECT_EQ(s.holds, 1) << "the frame of the press holds already";
    // The press frame gave the first hold, so 24 further frames make 25. The frame of the release
    // adds none.
    s.h.Step(kFrames - 1);
    s.h.PointerUp({500, 500});
    // Idle frames after the release show that the holds have stopped.
    s.h.Step(10);
    EXPECT_EQ(s.holds, kFrames);
    EXPECT_EQ(s.events, (std::vector<std::string>{"start", "end"}));

    s.h.Tap({500, 500});
    EXPECT_EQ(s.holds, kFrames + 1) << "the hold chain re-arms for the next touch";
}

TEST(SwipeGesture, AfterADeactivationOnlyHoldTapsArePublished) {
    SwipeScene s;
    s.surface->SetActive(false);
    s.h.Step();
    s.surface->SetActive(true);
    s.h.Step();

    // 300 units to the right in 0.2 s is well within the default limits, so an empty log comes
    // from the missing wiring and not from a swipe that was too small.
    s.Swipe({100, 100}, {400, 100}, 0.2);
    EXPECT_TRUE(s.events.empty()) << "start, end and swipes are not wired again";
    EXPECT_EQ(s.holds, 3) << "down, two moves; the up frame holds no more";
}

TEST(SwipeGesture, ADragEndWithoutADragBeginOnThisObjectIsMeasuredFromTheEarliestTime) {
    // No finger can end a drag on the surface without beginning it there, so the surface's pointer-event source
    // is fed as the event system would feed it.
    SwipeScene s;
    auto* source = s.surface->GetComponent<engine::PointerEventSource>();
    ASSERT_NE(source, nullptr);
    auto& elsewhere = s.w.CreateGameObject("Elsewhere");
    engine::PointerEventData begin;
    begin.position = {300, 300};
    // pointerDrag names the object being dragged; the gesture compares it with its own object
    // before it takes the start of a drag.
    begin.pointerDrag = &elsewhere;
    engine::PointerEventData end;
    end.position = {100, 300};
    end.pointerDrag = s.surface;

    source->OnBeginDrag(begin);
    s.clock.Advance(0.2);
    // The ignored begin left no start time, so the drag counts from the earliest time and lasts
    // far longer than the one-second limit.
    source->OnEndDrag(end);
    EXPECT_TRUE(s.Directions().empty()) << "a drag begun on another object is ignored";

    // The same end now follows a begin on the surface: 100 - 300 = -200 within 0.2 s is a left
    // swipe, so the earlier silence was due to the ignored begin.
    begin.pointerDrag = s.surface;
    source->OnBeginDrag(begin);
    s.clock.Advance(0.2);
    source->OnEndDrag(end);
    EXPECT_EQ(s.Directions(), std::vector<std::string>{"left"});
}

}  // namespace
