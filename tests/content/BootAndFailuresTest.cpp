/*
 * Starts the whole game on a prepared data folder or level design and checks what boot saves, logs
 * and shows. The first group varies the save file: absent, older or unreadable. The second makes
 * the in-game flow fail and checks that the failure is logged once, names its reason and leaves
 * the flow current. Save files, designs and expected errors have to be set up before Start, since
 * boot reads the first two and logs the errors on the way.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/DefineUserData.h"
#include "config/LevelDesignData.h"
#include "flow/FlowInGame.h"
#include "flow/InGameFlowBehaviour.h"
#include "tests/content/ChainFixture.h"
#include "ui/VfxManager.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

using chaintest::Chain;

// Writes with the path, password and key that Chain::SavedPlayer reads with, so the record is a
// valid save file and just its content is old. It has to be called before the chain starts.
void WritePlayer(const std::filesystem::path& dataDir, const nlohmann::json& player) {
    const auto& settings = Define::SaveFileSettings::User();
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path, settings.password);
    file.WriteString(Define::UserData::MustBeNotRename::JsonKey, player.dump());
}

// The count of save lines is as important as the values: a second write during boot would go
// unnoticed if the saved record alone were checked.
TEST(BootFlow, FirstStartWritesTheDefaultPlayerOnce) {
    Chain c;
    c.Start();
    c.h.Step();
    const auto& user = *c.Manager().UserData();
    EXPECT_EQ(user.GameLv(), 0);
    EXPECT_EQ(user.GameStage(), 0);
    EXPECT_EQ(user.Token(), 0);
    EXPECT_EQ(user.GetLevelTryNum(), 0);
    EXPECT_EQ(c.LogCount("[SAVE_JSON]"), 1);
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 0);
}

TEST(BootFlow, AnOlderRecordIsMigratedAndWrittenOnce) {
    testkit::TempDir dir;
    // The migrationVer of -1 marks the record as older and must become 0, while the level of 3 and
    // the try count of 2 have to come through unchanged.
    WritePlayer(dir.Path(), {{"state",
                              {{"name", "YOU"},
                               {"token", 7},
                               {"gameLevel", 3},
                               {"gameStage", 0},
                               {"playerRank", 0},
                               {"exp", 0},
                               {"migrationVer", -1},
                               {"tryLevelCount", 2}}}});
    Chain c(dir.Path());
    c.Start();
    c.h.Step();
    EXPECT_EQ(c.LogCount("[SAVE_JSON]"), 1) << "the migrated record is written once, when boot finishes";
    EXPECT_EQ(c.SavedPlayer()["state"]["migrationVer"], 0);
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 3);
    EXPECT_EQ(c.Manager().UserData()->GetLevelTryNum(), 2);
    // Level index 3 loops onto the second of the two fixture levels.
    EXPECT_EQ(c.LogCount("[LV] 3 [SceneName] FixtureFire"), 1);
}

TEST(BootFlow, AnUnreadableSaveIsKeptAsideAndReplacedByANewPlayer) {
    testkit::TempDir dir;
    std::ofstream(dir.Path() / Define::SaveFileSettings::User().path, std::ios::binary) << "not a save file at all";
    Chain c(dir.Path());
    c.h.ExpectError("[SAVE_LOAD]");
    c.Start();
    c.h.Step();
    EXPECT_EQ(c.Manager().UserData()->GameLv(), 0);
    // SavedPlayer gives null for a file it cannot read, so this fails unless a readable save has
    // replaced the bad bytes.
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 0) << "the new player was written over it";
    EXPECT_EQ(c.FlowName(), "FlowInGame");
}

TEST(ScreenChainFailures, ALevelSceneThatDoesNotLoadIsReportedAndBindsNothing) {
    // The design names a scene that is not registered with the world, so boot and level choice
    // succeed and just the loading of the scene fails.
    Chain c(std::nullopt, chaintest::FixtureDesign({"NoSuchScene"}));
    c.h.ExpectError(
        "[FlowManagerBehaviour] FlowInGame stopped: [GameSceneManager][LoadAdditiveScene] Scene 'NoSuchScene'");
    // Two lines are expected for one cause: the scene manager reports the scene, and the flow
    // manager reports that the flow stopped.
    c.h.ExpectError("[GameSceneManager] Scene 'NoSuchScene'");
    c.Start();
    c.h.Step(10);
    EXPECT_EQ(c.FlowName(), "FlowInGame");
    EXPECT_EQ(c.Manager().CurrentLoadedSceneName(), std::nullopt);
    EXPECT_EQ(c.w.ActiveScene()->Name(), "System");
    auto* vfx = c.w.FindObjectOfType<ui::VfxManager>();
    EXPECT_FLOAT_EQ(vfx->Fade()->Alpha(), 1.0f) << "nothing uncovers a level that is not there";
    // Ten frames have passed, so a count of one shows that the stopped flow is not retried or
    // reported on each frame.
    EXPECT_EQ(c.LogCount("[FlowManagerBehaviour]"), 1);
    // The covered screen says why.
    const nlohmann::json panel = c.SnapshotFields("AssetErrorPanelBehaviour");
    EXPECT_EQ(panel["shown"], true);
    EXPECT_NE(panel["text"].get<std::string>().find("NoSuchScene"), std::string::npos) << panel["text"];
}

TEST(ScreenChainFailures, AnInGameFlowThatCannotPrepareNamesItselfAndTheReason) {
    struct Case {
        std::shared_ptr<LevelDesignData> design;
        bool withView;
        const char* message;
    };
    // A missing view, a design without levels and a level with an empty scene name. The last two
    // share a message because both leave the flow without a name to load.
    const Case cases[] = {
        {chaintest::FixtureDesign(), false,
         "[FlowInGame][Initialize] Not found inGame scene component on instantiated GameObject"},
        {chaintest::FixtureDesign({}), true, "[FlowInGame][Initialize] Load target scene name is null or empty."},
        {chaintest::FixtureDesign({""}), true, "[FlowInGame][Initialize] Load target scene name is null or empty."},
    };
    for (const auto& k : cases) {
        Chain c(std::nullopt, k.design);
        // Registers an empty builder under the view's template name, so the object is created
        // without the component the flow looks for. This has to come after the chain has
        // registered its content and before Start.
        if (!k.withView) c.w.GetResources().RegisterTemplate("InGameFlow", [](engine::GameObject&) {});
        const std::string line = std::string("[FlowManagerBehaviour] FlowInGame stopped: ") + k.message;
        c.h.ExpectError(line);
        c.Start();
        c.h.Step(5);
        EXPECT_EQ(c.LogCount(line), 1) << k.message;
        EXPECT_EQ(c.FlowName(), "FlowInGame") << "the flow stays current without running";
        EXPECT_EQ(c.LogCount("[SAVE_JSON]"), 1) << "boot had finished: the player is saved";
    }
}

}  // namespace
