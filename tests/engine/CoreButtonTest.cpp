/*
 * Drives buttons and pointer event sources through simulated taps and drags, and counts what their
 * observable streams deliver. The fixture loads an empty scene with a canvas, and Widget places
 * raycast targets on it at known points. Each test subscribes to a stream, moves the pointer
 * through the harness and then compares counters or a list of event names.
 */
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/PointerEvents.h"
#include "engine/UI.h"
#include "tests/testkit/Harness.h"

namespace {

struct Screen : ::testing::Test {
    testkit::Harness h;
    // Bound from h during member initialisation, so h has to stay declared above it.
    engine::World& w = h.World();
    engine::GameObject* canvas = nullptr;
    // Declared after the harness and therefore destroyed before it, so subscriptions are dropped
    // while the world still exists.
    engine::CompositeDisposable subscriptions;
    void SetUp() override {
        w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
        w.LoadScene("S");
        canvas = &w.CreateUIObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::GameObject& Widget(const char* name, glm::vec2 at) {
        auto& go = w.CreateUIObject(name, &canvas->GetTransform());
        // With both anchors on the same point of the parent, the size delta is the full size and
        // the position does not depend on how large the canvas is.
        go.GetRectTransform()->anchorMin = go.GetRectTransform()->anchorMax = {0, 0};
        go.GetRectTransform()->SetAnchoredPosition(at);
        go.GetRectTransform()->SetSizeDelta({200, 100});
        go.AddComponent<engine::Image>();
        return go;
    }
};

TEST_F(Screen, ButtonClicksOnlyWhileInteractableAndClonesHaveTheirOwnStream) {
    auto& button = Widget("Next", {540, 300}).AddComponent<engine::Button>();
    int clicks = 0;
    subscriptions.Add(button.OnClickAsObservable()->Subscribe([&] { ++clicks; }));
    h.Tap({540, 300});
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    h.Tap({540, 300});
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    canvas->AddComponent<engine::CanvasGroup>().interactable = false;
    h.Tap({540, 300});
    EXPECT_EQ(clicks, 1) << "a non-interactable group disables its buttons";
    // Destruction is carried out at the end of a frame, so the step below is needed before the
    // group stops counting.
    w.Destroy(canvas->GetComponent<engine::CanvasGroup>());
    h.Step();

    auto& clone = w.Instantiate(button.GetGameObject(), &canvas->GetTransform());
    // Moves the clone 600 units away from the original, so the next tap can hit just one of them.
    // The old count staying at 1 then shows that the subscription was not carried over.
    clone.GetRectTransform()->SetAnchoredPosition({540, 900});
    int cloneClicks = 0;
    subscriptions.Add(clone.GetComponent<engine::Button>()->OnClickAsObservable()->Subscribe([&] { ++cloneClicks; }));
    h.Tap({540, 900});
    EXPECT_EQ(cloneClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Screen, PointerEventSourcePublishesDownUpAndDragWithTheDraggedObject) {
    auto& source = Widget("Surface", {540, 960}).AddComponent<engine::PointerEventSource>();
    std::vector<std::string> seen;
    engine::Ref<engine::GameObject> dragged;
    subscriptions.Add(source.OnPointerDownAsObservable()->Subscribe([&](const engine::PointerEventData& d) {
        seen.push_back("down " + std::to_string(static_cast<int>(d.position.x)));
    }));
    subscriptions.Add(
        source.OnPointerUpAsObservable()->Subscribe([&](const engine::PointerEventData&) { seen.push_back("up"); }));
    subscriptions.Add(source.OnBeginDragAsObservable()->Subscribe([&](const engine::PointerEventData& d) {
        seen.push_back("begin");
        dragged = d.pointerDrag;
    }));
    subscriptions.Add(
        source.OnEndDragAsObservable()->Subscribe([&](const engine::PointerEventData&) { seen.push_back("end"); }));
    h.Drag({500, 960}, {580, 960}, 4);
    // The release is published before the end of the drag, and 500 is the x of the press, not of a
    // later move.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 500", "begin", "up", "end"}));
    EXPECT_EQ(dragged.Get(), &source.GetGameObject());
}

}  // namespace
