#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "flow/ResultSceneBehaviour.h"
#include "flow/TitleSceneBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "tests/content/ChainFixture.h"
#include "tests/testkit/Printing.h"
#include "ui/FadeMask.h"
#include "ui/FailedResultUI.h"
#include "ui/OptionMenu.h"
#include "ui/SuccessResultUI.h"
#include "ui/VfxManager.h"

// Every press in every window: from the drop that ends a stage or a level to the next stable screen, the pause
// menu is opened at each frame offset and answered at once with Retry, Home or Close (or Escape twice), and the
// game must come out of it in one coherent state.
namespace {

// The stages of the harbour scene used here. The first stage is cleared by taking the A2 in the middle to the
// rescue area; the A1s and the shark S4 stay behind on the shrinking grid.
const char* const kFirstStage = "A1\t\t\nA1\tA2\tS4\n\t\t";
const char* const kPlainStage = "\t\t\n\tA2\t\n\t\t";

nlohmann::json HarbourLevel(const std::vector<std::string>& layouts) {
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json level = shipped["levels"][0];
    level["largeLevelHeader"]["itemTypeDefines"] = {{{"itemType", "Ship"}, {"settingChar", "A"}},
                                                    {{"itemType", "Shark"}, {"settingChar", "S"}}};
    nlohmann::json stages = nlohmann::json::array();
    nlohmann::json positions = nlohmann::json::array();
    for (size_t s = 0; s < layouts.size(); ++s) {
        stages.push_back({{"layoutText", layouts[s]}, {"targetItemText", "A2"}});
        positions.push_back(level["largeLevelHeader"]["smallLvPositions"][s]);
    }
    level["smallLevels"] = stages;
    level["largeLevelHeader"]["smallLvPositions"] = positions;
    return level;
}

// Where the sweep's drop lands, and what it starts.
enum class eWindow {
    StageClear,   // the last rescue of a stage that is not the level's last: clear pause, then the pan
    LevelClear,   // the last rescue of the level: clear pause, then the success panel
    FailingDrop,  // the shark over the characters: its presentation, then the failure panel
};

enum class ePress { Retry, Home, Close, Escape };

struct Sweep {
    eWindow window;
    ePress press;
    // Frames from the drop's lift to the last offset swept: the window reaches past the next stable state.
    int frames;
};

std::ostream& operator<<(std::ostream& out, eWindow window) {
    switch (window) {
        case eWindow::StageClear:
            return out << "StageClear";
        case eWindow::LevelClear:
            return out << "LevelClear";
        case eWindow::FailingDrop:
            return out << "FailingDrop";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, ePress press) {
    switch (press) {
        case ePress::Retry:
            return out << "Retry";
        case ePress::Home:
            return out << "Home";
        case ePress::Close:
            return out << "Close";
        case ePress::Escape:
            return out << "Escape";
    }
    return out;
}

void PrintTo(const Sweep& sweep, std::ostream* out) {
    *out << sweep.window << " then " << sweep.press << " over " << sweep.frames << " frames";
}

std::shared_ptr<LevelDesignData> Design(eWindow window) {
    nlohmann::json levels;
    if (window == eWindow::StageClear)
        levels = {HarbourLevel({kFirstStage, kPlainStage}), HarbourLevel({kPlainStage})};
    else
        levels = {HarbourLevel({kFirstStage}), HarbourLevel({kPlainStage})};
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", levels}}));
}

struct WindowChain : chaintest::LevelChain {
    explicit WindowChain(eWindow window) : LevelChain(std::nullopt, Design(window)) {}

    int Events(const std::string& name) const {
        int count = 0;
        for (const auto& e : AnalyticsEvents())
            if (e["event"] == name) ++count;
        return count;
    }
    ui::VfxManager& Vfx() const { return *w.FindObjectOfType<ui::VfxManager>(true); }
    bool Active(const engine::Component* c) const { return c && c->GetGameObject().ActiveInHierarchy(); }
    int OpenPanels() const {
        const ingame::BrinvaleController* level = Level();
        if (!level) return 0;
        return static_cast<int>(Active(level->successResultUI.Get())) +
               static_cast<int>(Active(level->failedResultUI.Get())) +
               static_cast<int>(Active(level->optionMenu.Get()));
    }
    void PressAt(const engine::Component* button) {
        if (button) h.Tap(ScreenCenter(button->GetGameObject()));
    }
};

class PressWindow : public testing::TestWithParam<Sweep> {};

TEST_P(PressWindow, EveryFrameOffsetEndsInOneCoherentState) {
    const Sweep sweep = GetParam();
    for (int offset = 0; offset <= sweep.frames; ++offset) {
        SCOPED_TRACE("pause pressed " + std::to_string(offset) + " frames after the drop");
        WindowChain c(sweep.window);
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        const int tries = c.Manager().UserData()->GetLevelTryNum();
        engine::Ref<ingame::BrinvaleController> level = c.Level();

        c.h.Drag(c.Cell(sweep.window == eWindow::FailingDrop ? 2 : 1, 1), c.RescueArea(), 4);
        c.h.Step(offset);
        if (!level) continue;
        if (sweep.press == ePress::Escape)
            c.h.Key(engine::eKey::Escape);
        else
            c.PressAt(level->pauseButton.Get());
        const bool menuOpened = level && c.Active(level->optionMenu.Get());
        if (level && menuOpened) {
            switch (sweep.press) {
                case ePress::Retry:
                    c.PressAt(level->optionMenu->retryButton.Get());
                    break;
                case ePress::Home:
                    c.PressAt(level->optionMenu->homeButton.Get());
                    break;
                case ePress::Close:
                    c.PressAt(level->optionMenu->closeButton.Get());
                    break;
                case ePress::Escape:
                    c.h.Key(engine::eKey::Escape);
                    break;
            }
        }
        const bool left = menuOpened && (sweep.press == ePress::Retry || sweep.press == ePress::Home);
        if (level && !left) {
            // Play goes on under a closed menu: whatever the grid shows, a finger on it grabs nothing until
            // the next stage stands.
            const int stage = level->LoopedStage();
            c.h.PointerDown(c.Cell(0, 1));
            if (level && level->GrabObject()) {
                EXPECT_EQ(level->OperationStep(), ingame::eOperationStep::Playing)
                    << "an item was grabbed off a grid that is not in play";
                EXPECT_NE(level->LoopedStage(), stage) << "grabbed off the old grid";
            }
            c.h.PointerMove(c.RescueArea());
            c.h.PointerUp(c.RescueArea());
        }

        // The next stable state: a new level, the title, a result panel or the next stage in play.
        c.StepUntil(
            [&] {
                if (!level) return c.Playable() || c.w.FindObjectOfType<flow::TitleSceneBehaviour>() != nullptr;
                if (level->LoopedStage() != 0 && c.Playable()) return true;
                return c.OpenPanels() > 0 && !c.Active(level->optionMenu.Get());
            },
            9.0);
        c.h.StepSeconds(1.0);

        const int completed = c.Events("LevelCompleted");
        const int failed = c.Events("LevelFailed");
        EXPECT_LE(completed + failed, 1) << "the level was both won and lost";
        if (sweep.window == eWindow::FailingDrop) {
            EXPECT_EQ(failed, 1) << "the failing drop is reported once";
        }
        if (sweep.window == eWindow::StageClear) {
            EXPECT_EQ(completed, 0) << "a stage clear is not a level's";
        }
        EXPECT_LE(c.OpenPanels(), 1) << "two panels at once";
        const auto& user = *c.Manager().UserData();
        if (left) {
            EXPECT_EQ(completed, 0) << "a press that leaves the level does not also complete it";
            EXPECT_EQ(user.GameLv(), 0) << "the level left is the level played";
        }
        // An attempt ends once, counted once: by its failure's report or by leaving it from the menu.
        if (left || failed == 1) {
            EXPECT_EQ(user.GetLevelTryNum(), tries + 1) << "the attempt is counted once";
        }
        if (sweep.press == ePress::Home && left) {
            ASSERT_NE(c.w.FindObjectOfType<flow::TitleSceneBehaviour>(), nullptr) << "home reaches the title";
            EXPECT_TRUE(c.Vfx().GetGameObject().ActiveSelf()) << "the title's effects are on";
            EXPECT_FLOAT_EQ(c.Vfx().Fade()->Alpha(), 0.0f) << "the title is uncovered";
            c.Press("TapToPlayButton");
            c.h.Step(3);
            EXPECT_GT(c.Vfx().Fade()->Alpha(), 0.0f) << "tap to play fades out";
        }
        if (completed == 1) {
            EXPECT_EQ(user.GameLv(), 1) << "a won level leads to the next";
            EXPECT_EQ(user.GetLevelTryNum(), 0);
        }
    }
}

// A merge dropped while the stage's last rescue is in the air: from the rescue's lift to past its landing, the
// merge's drag starts at every frame offset. The stage is won at the lift, so the merge is refused or lands before
// the grid hides; either way nothing grows back on the cleared grid through the clear pause and the pan.
TEST(PressWindows, AMergeAfterTheLastRescueNeverRegrowsOnTheClearedGrid) {
    for (int offset = 0; offset <= 20; ++offset) {
        SCOPED_TRACE("merge drag started " + std::to_string(offset) + " frames after the rescue's lift");
        WindowChain c(eWindow::StageClear);
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        engine::Ref<ingame::BrinvaleController> level = c.Level();
        c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
        c.h.Step(offset);
        c.h.Drag(c.Cell(0, 1), c.Cell(0, 0), 2);
        ASSERT_TRUE(c.StepUntil([&] { return level->progress->IsComplete(0); }, 2.0));
        c.h.StepSeconds(0.4);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) {
                const ingame::GrabItemBehaviour* item = level->GridItem(column, row);
                if (!item || !item->GetGameObject().ActiveInHierarchy()) continue;
                EXPECT_LT(item->GetTransform().LocalScale().x, 1e-3f)
                    << "cell (" << column << ", " << row << ") stands on the cleared grid";
            }
        ASSERT_TRUE(c.StepUntil([&] { return level->LoopedStage() == 1 && c.Playable(); }, 4.0));
        EXPECT_EQ(c.Events("LevelFailed") + c.Events("LevelCompleted"), 0);
    }
}

// Next pressed every fifth frame from the moment it takes a press to past the confetti's five seconds: the
// confetti never falls over the next level.
TEST(PressWindows, NextAtAnyMomentOfTheCelebrationLeavesNoConfettiOverTheNextLevel) {
    for (int offset = 0; offset <= 270; offset += 5) {
        SCOPED_TRACE("next pressed " + std::to_string(offset) + " frames after it was enabled");
        WindowChain c(eWindow::LevelClear);
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        engine::Ref<ingame::BrinvaleController> level = c.Level();
        c.h.Drag(c.Cell(1, 1), c.RescueArea(), 4);
        engine::Button* next = nullptr;
        ASSERT_TRUE(c.StepUntil([&] {
            engine::GameObject* panel = c.w.Find("SuccessResultUI");
            engine::Transform* button = panel ? panel->GetTransform().Find("Card/NextButton") : nullptr;
            next = button ? button->GetGameObject().GetComponent<engine::Button>() : nullptr;
            return next && next->IsActiveAndEnabled() && next->interactable;
        }));
        c.h.Step(offset);
        c.Press(*next);
        ASSERT_TRUE(c.StepUntil([&] { return !level && c.Playable(); }));
        c.h.StepSeconds(0.5);
        const engine::ParticleSystem& confetti = *c.Vfx().confettiCannon;
        EXPECT_FALSE(confetti.IsPlaying()) << "the confetti still streams over the next level";
        EXPECT_EQ(confetti.Particles().size(), 0u);
    }
}

// Windows long enough to reach the next stable state from the drop (stage clear and pan, clear pause and the
// success panel, the shark and the failure panel).
const Sweep kSweeps[] = {
    {eWindow::StageClear, ePress::Retry, 215},  {eWindow::StageClear, ePress::Home, 215},
    {eWindow::StageClear, ePress::Close, 215},  {eWindow::StageClear, ePress::Escape, 215},
    {eWindow::LevelClear, ePress::Retry, 90},   {eWindow::LevelClear, ePress::Home, 90},
    {eWindow::LevelClear, ePress::Close, 90},   {eWindow::LevelClear, ePress::Escape, 90},
    {eWindow::FailingDrop, ePress::Retry, 230}, {eWindow::FailingDrop, ePress::Home, 230},
    {eWindow::FailingDrop, ePress::Close, 230}, {eWindow::FailingDrop, ePress::Escape, 230},
};

INSTANTIATE_TEST_SUITE_P(Windows, PressWindow, testing::ValuesIn(kSweeps));

}  // namespace
