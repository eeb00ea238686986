#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/DefineUserData.h"
#include "content/GameContent.h"
#include "content/LevelScene.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "ingame/BrinvaleController.h"
#include "tests/testkit/Harness.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"
#include "userdata/User.h"

namespace {

// The shipped game on its shipped data: the first level is the harbour lesson. Its data folder is its own, or
// one given (a second run on the first one's files).
struct ShippedGame {
    testkit::TempDir dir;
    testkit::Harness h;
    engine::World& w = h.World();

    explicit ShippedGame(const std::filesystem::path& dataDir = {})
        : h(engine::WorldOptions{.dataDir = dataDir.empty() ? dir.Path() : dataDir,
                                 .assetRoot = content::DefaultAssetRoot()}) {
        content::RegisterContent(w);
        content::StartGame(w);
    }
    ingame::BrinvaleController* Controller() const { return w.FindObjectOfType<ingame::BrinvaleController>(); }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        for (int frame = 0; frame * testkit::Harness::kDelta < maxSeconds; ++frame) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }
    glm::vec2 Screen(const engine::RectTransform& rect) const {
        return glm::vec2(engine::Camera::Main(w)->WorldToScreenPoint(engine::UIQueries::WorldPosition(rect)));
    }
    glm::vec2 Cell(int column, int row) const {
        return Screen(*Controller()->CellBackground(column, row)->GetGameObject().GetRectTransform());
    }
    glm::vec2 RescueArea() const { return Screen(*w.Find("RescueArea")->GetRectTransform()); }
    void Drag(glm::vec2 from, glm::vec2 to) { h.Drag(from, to, 4); }
    // The controller takes gestures and nothing covers the play area (the fade has lifted).
    bool Playable() const {
        const auto* c = Controller();
        if (!c || c->OperationStep() != ingame::eOperationStep::Playing || !c->IsInteractable() || c->IsPause)
            return false;
        const engine::GameObject* under = w.System<engine::Input>().RaycastUI(RescueArea());
        return under && under->Name() == "TouchSurface";
    }
};

TEST(HarbourLevel, TheLessonLevelPlaysThroughToTheNextLevel) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    ASSERT_NE(g.w.GetSceneByName(content::kHarbourLevelSceneName), nullptr);
    ingame::BrinvaleController& lesson = *g.Controller();
    EXPECT_EQ(lesson.LoopedLevel(), 0);
    EXPECT_EQ(lesson.TutorialStep(), 1);

    // Stage 1: the sailboat in the centre goes to the waving character.
    g.Drag(g.Cell(1, 1), g.RescueArea());
    ASSERT_TRUE(g.StepUntil([&] { return lesson.LoopedStage() == 1 && g.Playable(); }));

    // Stage 2, once its items have grown in: two canoes make a sailboat, which the next character wants.
    g.h.StepSeconds(0.25);
    g.Drag(g.Cell(0, 1), g.Cell(1, 1));
    ASSERT_TRUE(g.StepUntil([&] { return lesson.GridItem(1, 1)->GetLayoutData()->grade == 1; }, 1.0));
    g.h.StepSeconds(0.3);
    g.Drag(g.Cell(1, 1), g.RescueArea());
    engine::GameObject* success = nullptr;
    ASSERT_TRUE(g.StepUntil([&] { return (success = g.w.Find("SuccessResultUI")) != nullptr; }));
    EXPECT_EQ(lesson.OperationStep(), ingame::eOperationStep::Result);
    EXPECT_EQ(lesson.User->GameLv(), 1);

    // The next button comes alive, and the second level's scene follows.
    g.h.StepSeconds(1.0);
    engine::Transform* next = success->GetTransform().Find("Card/NextButton");
    ASSERT_NE(next, nullptr);
    g.h.Tap(engine::UIQueries::ScreenRect(*next->GetGameObject().GetRectTransform()).Center());
    const engine::Ref<ingame::BrinvaleController> first = &lesson;
    ASSERT_TRUE(g.StepUntil([&] { return !first && g.Playable(); }));
    EXPECT_EQ(g.Controller()->LoopedLevel(), 1);
    EXPECT_EQ(g.Controller()->GridSize(), glm::ivec2(3, 3));
}

// The player in a data folder's save file, as a run that starts on it would read it.
nlohmann::json SavedState(const std::filesystem::path& dataDir) {
    const auto& settings = Define::SaveFileSettings::User();
    const userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path,
                                  settings.password);
    const userdata::SaveReadResult read = file.ReadString(Define::UserData::MustBeNotRename::JsonKey);
    return read.value.empty() ? nlohmann::json() : nlohmann::json::parse(read.value)["state"];
}

TEST(HarbourLevel, AClearedStageIsSavedAtOnceSoARunKilledMidLevelResumesThere) {
    testkit::TempDir killed;
    {
        ShippedGame g;
        ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
        EXPECT_EQ(SavedState(g.dir.Path())["gameStage"], 0);
        g.Drag(g.Cell(1, 1), g.RescueArea());
        ASSERT_TRUE(g.StepUntil([&] { return g.Controller()->LoopedStage() == 1 && g.Playable(); }));
        // What a kill now leaves on disk: the files as they are, with no quit or pause to write them.
        const nlohmann::json saved = SavedState(g.dir.Path());
        EXPECT_EQ(saved["gameLevel"], 0);
        EXPECT_EQ(saved["gameStage"], 1);
        std::filesystem::copy(g.dir.Path(), killed.Path(), std::filesystem::copy_options::recursive);
    }
    ShippedGame again(killed.Path());
    ASSERT_TRUE(again.StepUntil([&] { return again.Playable(); }));
    EXPECT_EQ(again.Controller()->LoopedLevel(), 0);
    EXPECT_EQ(again.Controller()->LoopedStage(), 1);
}

}  // namespace
