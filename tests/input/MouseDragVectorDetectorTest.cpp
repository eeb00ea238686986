/*
 * Checks that dragging with the button held publishes the offset from the press point, once per
 * change, and that hovering publishes nothing. DragScene binds a detector to an object, collects
 * the published vectors in seen and steps one frame before a test begins. That frame matters
 * because a press in the first frame after binding is handled differently, as the last test shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/MouseDragVectorDetector.h"
#include "tests/testkit/Harness.h"

namespace {

// The subscriptions member is declared last and so destroyed first, before the vector that its
// callback writes to.
struct DragScene {
    DragScene() {
        auto& object = w.CreateGameObject("Detector");
        detector.SetMonoBehaviour(object.GetTransform());
        subscriptions.Add(detector.OnDragAsObservable()->Subscribe([this](const glm::vec2& v) { seen.push_back(v); }));
        h.Step();
    }
    testkit::Harness h;
    engine::World& w = h.World();
    input::MouseDragVectorDetector detector;
    std::vector<glm::vec2> seen;
    engine::CompositeDisposable subscriptions;
};

using Vectors = std::vector<glm::vec2>;

TEST(MouseDragVectorDetector, ReportsTheTotalOffsetFromThePressPointOncePerChange) {
    DragScene s;
    s.h.PointerMove({200, 300});  // hovering, button up
    s.h.PointerDown({200, 300});
    s.h.PointerMove({210, 293});
    s.h.PointerMove({220, 287});
    s.h.PointerMove({230, 280});
    // The press itself reports a zero offset. Later values are totals and not steps between moves:
    // 220 - 200 = 20 and 287 - 300 = -13.
    EXPECT_EQ(s.seen, (Vectors{{0, 0}, {10, -7}, {20, -13}, {30, -20}}));
    s.h.Step(10);
    EXPECT_EQ(s.seen.size(), 4u) << "holding still publishes nothing";
}

TEST(MouseDragVectorDetector, MovingWithTheButtonUpPublishesNothing) {
    DragScene s;
    s.h.PointerMove({200, 300});
    s.h.PointerMove({260, 340});
    s.h.Drag({300, 300}, {360, 300});
    // The count after a real drag is the baseline, so the moves that follow also cover hovering
    // after a release.
    const size_t afterDrag = s.seen.size();
    s.h.PointerMove({500, 700});
    s.h.PointerMove({520, 720});
    EXPECT_EQ(s.seen.size(), afterDrag);
    EXPECT_EQ(s.seen.front(), glm::vec2(0, 0)) << "only the drag published";
}

TEST(MouseDragVectorDetector, ASecondPressMeasuresFromItsOwnPoint) {
    DragScene s;
    s.h.PointerMove({200, 300});
    s.h.Drag({200, 300}, {230, 280}, 3);
    s.seen.clear();
    s.h.PointerDown({500, 500});
    s.h.PointerMove({520, 510});
    EXPECT_EQ(s.seen, (Vectors{{0, 0}, {20, 10}}));
}

// Built without DragScene to leave out its warm-up frame. The zero offset of the press is missing,
// but the next move still reports 210 - 200 = 10 from the press point.
TEST(MouseDragVectorDetector, APressInTheFirstFrameAfterBindingIsNotMeasured) {
    testkit::Harness h;
    auto& object = h.World().CreateGameObject("Detector");
    input::MouseDragVectorDetector detector;
    detector.SetMonoBehaviour(object.GetTransform());
    Vectors seen;
    engine::CompositeDisposable subscriptions;
    subscriptions.Add(detector.OnDragAsObservable()->Subscribe([&](const glm::vec2& v) { seen.push_back(v); }));
    h.PointerDown({200, 300});
    EXPECT_TRUE(seen.empty());
    h.PointerMove({210, 300});
    EXPECT_EQ(seen, (Vectors{{10, 0}}));
}

}  // namespace
