/*
 * Checks the stage strip's layout, caption, opacity and completion marks on a scene assembled in
 * code and stepped by the headless harness. StripScene builds the objects and exposes the strip
 * component; a test then calls Create, steps frames and reads the outcome from the scene itself,
 * such as child count, group opacity or mark scale. Create has to come before SwitchToComplete,
 * because the stones to be marked exist only after it. Time is counted in harness frames, 60 to
 * the second.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ingame/ProgressStone.h"
#include "tests/testkit/Harness.h"

namespace {

using ingame::ProgressStone;

// The strip as a scene authors it: a panel with a group opacity, a caption, a layout root and a hidden stone
// template whose first child is its complete mark.
struct StripScene {
    // Default member initializers run before this body, so w is already bound and strip already
    // null when the builder assigns it. LoadScene must have run the builder by the time the
    // constructor returns, since the tests dereference strip straight away.
    StripScene() {
        w.RegisterScene("Strip", [this](engine::World& world, engine::Scene&) {
            auto& canvasGo = world.CreateUIObject("Canvas");
            canvasGo.AddComponent<engine::Canvas>();
            auto& panel = world.CreateUIObject("ProgressStone", &canvasGo.GetTransform());
            panel.AddComponent<engine::CanvasGroup>();
            auto& caption = world.CreateUIObject("Caption", &panel.GetTransform());
            auto& root = world.CreateUIObject("Stones", &panel.GetTransform());
            auto& stone = world.CreateUIObject("Stone", &panel.GetTransform());
            stone.GetRectTransform()->SetSizeDelta({96, 96});
            stone.AddComponent<engine::Image>();
            // Must stay the first child of the template: Mark() reaches it as child 0 of a stone.
            auto& mark = world.CreateUIObject("Complete", &stone.GetTransform());
            mark.AddComponent<engine::Image>();
            mark.SetActive(false);
            stone.SetActive(false);
            strip = &panel.AddComponent<ProgressStone>();
            strip->stoneSourceObj = &stone;
            strip->rootObject = &root.AddComponent<engine::HorizontalLayoutGroup>();
            strip->textLevel = &caption.AddComponent<engine::Text>();
            // A recognisable text, so that the case with level -1 can show that Create left the
            // caption alone.
            strip->textLevel->text = "before";
        });
        w.LoadScene("Strip");
    }
    float Alpha() const { return strip->GetComponent<engine::CanvasGroup>()->alpha; }
    engine::Transform& Mark(int i) const { return *strip->rootObject->GetTransform().GetChild(i)->GetChild(0); }

    testkit::Harness h;
    engine::World& w = h.World();
    ProgressStone* strip = nullptr;
};

TEST(ProgressStone, CreateLaysOutOneStonePerStageCaptionsTheLevelAndFadesIn) {
    // The width allows 1.4 stone widths per stone: 96 * 1.4 = 134.4, so 4 stones give 537.6 and 2
    // give 268.8. No stones give width 0, and a negative level keeps the old caption while the
    // stones are still laid out.
    struct Case {
        int lv, stones;
        float width;
        const char* caption;
    } cases[] = {{5, 4, 537.6f, "LEVEL 5"}, {1, 0, 0.0f, "LEVEL 1"}, {-1, 2, 268.8f, "before"}};
    for (const Case& c : cases) {
        StripScene s;
        EXPECT_EQ(s.Alpha(), 0.0f);
        s.strip->Create(c.lv, c.stones);
        EXPECT_EQ(s.strip->StoneCount(), c.stones);
        EXPECT_EQ(s.strip->rootObject->GetTransform().ChildCount(), c.stones);
        const glm::vec2 size = s.strip->rootObject->GetGameObject().GetRectTransform()->SizeDelta();
        EXPECT_NEAR(size.x, c.width, 1e-3f);
        EXPECT_EQ(size.y, 16.0f);
        EXPECT_EQ(s.strip->rootObject->spacing, 48.0f);
        EXPECT_EQ(s.strip->Caption(), c.caption);
        for (int i = 0; i < c.stones; ++i) EXPECT_FALSE(s.strip->IsComplete(i));
        // Halfway through half a second the opacity must lie strictly between the ends; after 30
        // frames it must be exactly 1, not merely close.
        s.h.Step(15);
        EXPECT_GT(s.Alpha(), 0.0f);
        EXPECT_LT(s.Alpha(), 1.0f);
        s.h.Step(15);
        EXPECT_EQ(s.Alpha(), 1.0f);
    }
}

TEST(ProgressStone, CreatingAgainReplacesTheStonesAndFadeHideEmptiesTheStrip) {
    StripScene s;
    s.strip->Create(3, 4);
    s.strip->SwitchToComplete(0, false);
    s.h.StepSeconds(0.5);
    // Create on a filled strip must leave 2 stones, not 4 + 2, and the new stone 0 must not
    // inherit the completed mark of the old one.
    s.strip->Create(4, 2);
    s.h.Step();
    EXPECT_EQ(s.strip->rootObject->GetTransform().ChildCount(), 2);
    EXPECT_FALSE(s.strip->IsComplete(0));
    // The two stones stand side by side, 48 apart.
    const auto* a = s.strip->rootObject->GetTransform().GetChild(0)->GetGameObject().GetRectTransform();
    const auto* b = s.strip->rootObject->GetTransform().GetChild(1)->GetGameObject().GetRectTransform();
    EXPECT_EQ(b->AnchoredPosition().x - a->AnchoredPosition().x, 96.0f + 48.0f);
    s.strip->FadeHide();
    s.h.StepSeconds(0.5);
    EXPECT_EQ(s.Alpha(), 0.0f);
}

TEST(ProgressStone, SwitchToCompleteShowsTheMarkAtOnceOrWithAPop) {
    StripScene s;
    s.strip->Create(5, 4);
    // With 4 stones the valid indices are 0 to 3, so 4 and -1 lie just outside and must be ignored
    // without marking a neighbour.
    s.strip->SwitchToComplete(4, true);
    s.strip->SwitchToComplete(-1, true);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.strip->IsComplete(i));
    s.strip->SwitchToComplete(3, false);
    EXPECT_TRUE(s.strip->IsComplete(3));
    EXPECT_EQ(s.Mark(3).LocalScale(), glm::vec3(1.0f));

    s.strip->SwitchToComplete(1, true);
    EXPECT_TRUE(s.strip->IsComplete(1));
    // The pop sets scale 0 within the call itself, so the mark never flashes at full size before
    // the first frame.
    EXPECT_EQ(s.Mark(1).LocalScale(), glm::vec3(0.0f));
    // Up to 1.33 in 0.21 s, back to 1 in 0.09 s: 0.3 s are 18 frames.
    float peak = 0;
    int peakFrame = 0;
    for (int frame = 1; frame <= 18; ++frame) {
        s.h.Step();
        if (s.Mark(1).LocalScale().x > peak) {
            peak = s.Mark(1).LocalScale().x;
            peakFrame = frame;
        }
    }
    EXPECT_LE(peak, 1.33f + 1e-4f);
    EXPECT_GT(peak, 1.32f);
    EXPECT_EQ(peakFrame, 12);  // the turn lies between 0.20 s and 0.2167 s
    EXPECT_NEAR(s.Mark(1).LocalScale().x, 1.0f, 1e-4f);

    nlohmann::json fields = nlohmann::json::object();
    s.strip->Describe(fields);
    EXPECT_EQ(fields, nlohmann::json::parse(R"({"caption":"LEVEL 5","stones":4,"complete":[false,true,false,true]})"));
}

}  // namespace
