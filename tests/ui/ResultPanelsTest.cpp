/*
 * Builds result and menu panels in small scenes and checks what their texts, buttons and streams
 * do. SuccessScene wires a success panel to its texts and next button, so a tap travels from the
 * harness to the button, through the panel's stream and into a click counter. The timing tests set
 * a delay or start an animation, then step to just before and just after its end. The tests for
 * the failed panel and the option menu need no timing: they wire the buttons or a text and compare
 * what was published or shown.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Snapshot.h"
#include "tests/testkit/Printing.h"
#include "tests/ui/UiSceneFixture.h"
#include "ui/FailedResultUI.h"
#include "ui/OptionMenu.h"
#include "ui/SuccessResultUI.h"

namespace {

constexpr glm::vec2 kNext{540, 400};

struct SuccessScene : uitest::UiScene {
    ui::SuccessResultUI* panel = nullptr;
    engine::Text* coin = nullptr;
    engine::Button* next = nullptr;
    int clicks = 0;
    // Declared last, so it is destroyed first, ahead of the counter its handler writes to and of
    // the scene in the base class.
    engine::CompositeDisposable subscriptions;

    // With open = false the panel's object is inactive before the component is added. The texts
    // and the button are created on the canvas and not on the panel, so hiding the panel doesn't
    // hide them.
    explicit SuccessScene(bool open = true) {
        Load([&](engine::World& world) {
            auto& canvas = MakeCanvas(world);
            auto& root = world.CreateUIObject("Success", &canvas);
            root.SetActive(open);
            panel = &root.AddComponent<ui::SuccessResultUI>();
            panel->levelText = &MakeText(world, canvas, "Level");
            panel->coinText = &MakeText(world, canvas, "Reward");
            coin = &MakeText(world, canvas, "Coins");
            // No coin count reads like this, so a test can tell that the panel has overwritten the
            // text.
            coin->text = "placeholder";
            panel->currentUserCoinText = coin;
            next = &MakeButton(world, canvas, "Next", kNext);
            panel->nextButton = next;
        });
        subscriptions.Add(panel->OnClickNextButton()->Subscribe([this] { ++clicks; }));
    }
};

TEST(SuccessResultUI, NextButtonWorksOnlyAfterItsDelayAndRunsTheActionAttachedLate) {
    SuccessScene s;
    EXPECT_FALSE(s.next->interactable);
    int sounds = 0;
    // The delay is scheduled before the sound action is attached, so the action has to be looked
    // up when the delay ends, not when it is set.
    s.panel->SetEnableNextButtonDelay(0.75f);
    s.panel->SetEnableNextButtonOnPlaySe([&] { ++sounds; });

    s.h.Tap(kNext);
    EXPECT_EQ(s.clicks, 0) << "a click before the delay has ended produces nothing";
    // 0.75 s is 45 frames. Taking three off leaves two for the tap above and one for the step
    // below: 2 + 42 + 1 = 45.
    s.h.StepSeconds(0.75 - 3 * testkit::Harness::kDelta);
    EXPECT_FALSE(s.next->interactable);
    EXPECT_EQ(sounds, 0);
    s.h.Step();
    EXPECT_TRUE(s.next->interactable);
    EXPECT_EQ(sounds, 1);
    s.h.Tap(kNext);
    EXPECT_EQ(s.clicks, 1);
}

TEST(SuccessResultUI, ADelaySetWhileThePanelIsHiddenHoldsWhenThePanelOpensAfterIt) {
    SuccessScene s(false);
    int sounds = 0;
    s.panel->SetEnableNextButtonOnPlaySe([&] { ++sounds; });
    s.panel->SetEnableNextButtonDelay(0.75f);
    EXPECT_FALSE(s.next->interactable);
    // The panel is inactive for this whole second, so the 0.75 s delay has to run, and call the
    // action once, without it.
    s.h.StepSeconds(1.0);
    EXPECT_EQ(sounds, 1);
    s.panel->GetGameObject().SetActive(true);
    s.h.Step();
    EXPECT_TRUE(s.next->interactable) << "opening the panel late does not disable the button again";
    s.h.Tap(kNext);
    EXPECT_EQ(s.clicks, 1);
}

TEST(SuccessResultUI, NextButtonDelayRunsOnUnscaledTime) {
    SuccessScene s;
    s.w.GetTime().SetTimeScale(0);
    s.panel->SetEnableNextButtonDelay(0.5f);
    s.h.StepSeconds(0.5);
    EXPECT_TRUE(s.next->interactable) << "the game being paused does not hold the button back";
}

TEST(SuccessResultUI, EveryScheduledDelayRunsTheAction) {
    SuccessScene s;
    int sounds = 0;
    s.panel->SetEnableNextButtonOnPlaySe([&] { ++sounds; });
    // Both delays start from the same moment and the second doesn't cancel the first, so the
    // action runs at 0.2 s and again at 0.4 s.
    s.panel->SetEnableNextButtonDelay(0.2f).SetEnableNextButtonDelay(0.4f);
    s.h.StepSeconds(0.2);
    EXPECT_EQ(sounds, 1);
    s.h.StepSeconds(0.2);
    EXPECT_EQ(sounds, 2);
}

TEST(SuccessResultUI, CoinTextShowsZeroAtCreationAndCountsUpFromZeroToZero) {
    SuccessScene s;
    EXPECT_EQ(s.coin->text, "0") << "the current coin value replaces the scene's text at once";
    s.panel->StartCoinUpAnimation();
    s.h.StepSeconds(1.0);
    EXPECT_EQ(s.coin->text, "0");
}

TEST(SuccessResultUI, ProgressCounterArrivesThenCoinsCountUpWithinTheirTime) {
    SuccessScene s;
    // The start values are set before the animation begins: coins from 120 to 150, counter from 40
    // to 100 over 45 frames. After 15 frames the counter reads 40 + 60 / 3 = 60, and 15 + 29 = 44
    // is the last frame before it arrives.
    s.panel->SetUserCoin(120, 150).SetProgressCount(40).StartProgressAnimation(100, 0.75f, engine::eEase::Linear);
    EXPECT_EQ(s.coin->text, "120");
    EXPECT_DOUBLE_EQ(s.panel->FollowerCount().Value(), 40.0);

    s.h.Step(15);  // a third of 0.75 s
    EXPECT_NEAR(s.panel->FollowerCount().Value(), 60.0, 1e-3) << "Linear: a third of the way in a third of the time";
    s.h.Step(29);
    EXPECT_EQ(s.coin->text, "120") << "the coins wait for the counter";
    s.h.Step();
    EXPECT_DOUBLE_EQ(s.panel->FollowerCount().Value(), 100.0);
    // Takes a value only when it differs from the one before, so sorted order means that the count
    // climbs and never falls back.
    std::vector<int64_t> seen;
    for (int frame = 0; frame < 60; ++frame) {
        s.h.Step();
        const int64_t shown = std::stoll(s.coin->text);
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    }
    ASSERT_GE(seen.size(), 3u) << "the count-up climbs through values in between";
    EXPECT_EQ(seen.back(), 150);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(s.panel->CurrentUserCoin().Value(), 150);
}

TEST(SuccessResultUI, CoinCountUpTakesPointEightSeconds) {
    SuccessScene s;
    // A large target keeps the gap to the end visible in whole coins. A small one could round to
    // its final value before the last frame.
    s.panel->SetUserCoin(0, 100000);
    s.panel->StartCoinUpAnimation();
    s.h.Step(24);
    EXPECT_GT(std::stoll(s.coin->text), 50000) << "the default easing runs ahead of linear in its first half";
    s.h.Step(23);
    EXPECT_LT(std::stoll(s.coin->text), 100000);
    s.h.Step();
    EXPECT_EQ(s.coin->text, "100000") << "arrived after 48 frames, 0.8 s";
}

TEST(SuccessResultUI, RegisteredProgressBarsKeepTheirValues) {
    SuccessScene s;
    // The two ranges share the bound 10 but stay separate entries, in the order they were
    // registered.
    s.panel->RegisterProgressInfo(0, 10, "stage");
    s.panel->RegisterProgressInfo(10, 30, "level");
    ASSERT_EQ(s.panel->ProgressInfo().size(), 2u);
    EXPECT_EQ(s.panel->ProgressInfo()[1].Min(), 10);
    EXPECT_EQ(s.panel->ProgressInfo()[1].Max(), 30);
    EXPECT_EQ(s.panel->ProgressInfo()[1].StringContext(), "level");
}

// What each panel's level setter shows for the value it is given.
struct LevelCase {
    const char* panel;
    int given;
    const char* shown;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the case in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.panel << " given " << c.given << " shows " << testkit::Quoted(c.shown);
}

class PanelLevelText : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PanelLevelText, ShowsTheNumberThePanelPromises) {
    const LevelCase c = GetParam();
    uitest::UiScene s;
    engine::Text* text = nullptr;
    s.Load([&](engine::World& world) {
        auto& canvas = uitest::UiScene::MakeCanvas(world);
        text = &uitest::UiScene::MakeText(world, canvas, "Level");
        auto& go = world.CreateUIObject("Panel", &canvas);
        const std::string panel = c.panel;
        if (panel == "option") go.AddComponent<ui::OptionMenu>().lvText = text;
        if (panel == "failed") go.AddComponent<ui::FailedResultUI>().levelText = text;
        if (panel == "success") go.AddComponent<ui::SuccessResultUI>().levelText = text;
    });
    auto* go = s.w.Find("Panel");
    // The object holds just one of the three components, so a single setter runs and the other
    // lookups give null.
    if (auto* m = go->GetComponent<ui::OptionMenu>()) m->SetLevel(c.given);
    if (auto* f = go->GetComponent<ui::FailedResultUI>()) f->SetGameLevel(c.given);
    // The reward is set while coinText is unset, which must neither fail nor touch the level text.
    if (auto* p = go->GetComponent<ui::SuccessResultUI>()) p->SetGameLevel(c.given).SetRewardCoinCount(5);
    EXPECT_EQ(text->text, c.shown);
}

// The option menu takes a level counted from zero and shows one more, so 36 becomes 37. The other
// two panels show the number unchanged, and 1000 appears without a thousands separator.
INSTANTIATE_TEST_SUITE_P(Panels, PanelLevelText,
                         ::testing::Values(LevelCase{"option", 0, "1"}, LevelCase{"option", 36, "37"},
                                           LevelCase{"failed", 0, "0"}, LevelCase{"failed", 38, "38"},
                                           LevelCase{"success", 12, "12"}, LevelCase{"success", 1000, "1000"}));

TEST(OptionMenu, EachButtonPublishesOnItsOwnStreamAndTheMenuDoesNothingElse) {
    engine::CompositeDisposable subscriptions;
    uitest::UiScene s;
    ui::OptionMenu* menu = nullptr;
    s.Load([&](engine::World& world) {
        auto& canvas = uitest::UiScene::MakeCanvas(world);
        menu = &world.CreateUIObject("Option", &canvas).AddComponent<ui::OptionMenu>();
        menu->homeButton = &uitest::UiScene::MakeButton(world, canvas, "Home", {200, 600});
        menu->retryButton = &uitest::UiScene::MakeButton(world, canvas, "Retry", {540, 600});
        menu->closeButton = &uitest::UiScene::MakeButton(world, canvas, "Close", {880, 600});
    });
    std::vector<std::string> seen;
    subscriptions.Add(menu->OnClickedHomeButton()->Subscribe([&] { seen.push_back("home"); }));
    subscriptions.Add(menu->OnClickedRetryButton()->Subscribe([&] { seen.push_back("retry"); }));
    subscriptions.Add(menu->OnClickedCloseButton()->Subscribe([&] { seen.push_back("close"); }));
    // The taps come in a different order from the subscriptions, so a mix-up between streams would
    // change the list.
    s.h.Tap({880, 600});
    s.h.Tap({200, 600});
    s.h.Tap({540, 600});
    EXPECT_EQ(seen, (std::vector<std::string>{"close", "home", "retry"}));
    // The object is still active although close was tapped: hiding the menu is left to whoever
    // subscribes.
    EXPECT_TRUE(menu->GetGameObject().ActiveSelf());
}

TEST(FailedResultUI, RetryAndHomeButtonsPublishOnTheirStreams) {
    engine::CompositeDisposable subscriptions;
    uitest::UiScene s;
    ui::FailedResultUI* panel = nullptr;
    s.Load([&](engine::World& world) {
        auto& canvas = uitest::UiScene::MakeCanvas(world);
        panel = &world.CreateUIObject("Failed", &canvas).AddComponent<ui::FailedResultUI>();
        panel->retryButton = &uitest::UiScene::MakeButton(world, canvas, "Retry", {300, 500});
        panel->homeButton = &uitest::UiScene::MakeButton(world, canvas, "Home", {780, 500});
    });
    int retries = 0;
    int homes = 0;
    subscriptions.Add(panel->OnClickRetryButton()->Subscribe([&] { ++retries; }));
    subscriptions.Add(panel->OnClickHomeButton()->Subscribe([&] { ++homes; }));
    // The second tap shows that the stream keeps publishing after its first event.
    s.h.Tap({300, 500});
    s.h.Tap({300, 500});
    s.h.Tap({780, 500});
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(homes, 1);
}

TEST(ResultPanels, SnapshotSaysWhetherEachPanelIsOpenUnderItsClassName) {
    uitest::UiScene s;
    std::vector<engine::GameObject*> panels;
    s.Load([&](engine::World& world) {
        auto& canvas = uitest::UiScene::MakeCanvas(world);
        panels.push_back(&world.CreateUIObject("Success", &canvas));
        panels.back()->AddComponent<ui::SuccessResultUI>();
        panels.push_back(&world.CreateUIObject("Failed", &canvas));
        panels.back()->AddComponent<ui::FailedResultUI>();
        panels.push_back(&world.CreateUIObject("Options", &canvas));
        panels.back()->AddComponent<ui::OptionMenu>();
    });
    // Maps a panel's class name to its open flag. A panel absent from the snapshot gets no entry
    // and the comparison fails, so an inactive panel has to be listed as false, not left out.
    const auto openState = [&] {
        std::map<std::string, bool> open;
        const auto snapshot = engine::Snapshot::Take(s.h.World());
        for (const auto& o : snapshot["objects"])
            for (const char* name : {"SuccessResultUI", "FailedResultUI", "OptionMenu"})
                if (o["components"].contains(name)) open[name] = o["components"][name]["open"];
        return open;
    };
    using Open = std::map<std::string, bool>;
    EXPECT_EQ(openState(), (Open{{"SuccessResultUI", true}, {"FailedResultUI", true}, {"OptionMenu", true}}));
    panels[0]->SetActive(false);
    panels[2]->SetActive(false);
    EXPECT_EQ(openState(), (Open{{"SuccessResultUI", false}, {"FailedResultUI", true}, {"OptionMenu", false}}));
}

}  // namespace
