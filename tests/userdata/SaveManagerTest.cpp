/*
 * Exercises the save manager through boots, pauses, quits and flushes, and checks what loads back
 * and which files remain on disk. A registered player reaches the disk only once the app is marked
 * initialized, and changing it in memory does nothing until a flush, pause or quit saves it.
 * Loading reads the disk, so a token that loads back proves a write happened. Boot() replaces the
 * world and the manager but keeps the directory, so each test must register its player again after
 * it.
 */
#include <gtest/gtest.h>

#include "tests/userdata/IndependentSaveCodec.h"
#include "tests/userdata/SaveManagerFixture.h"

using SaveManager = SaveManagerFixture;

TEST_F(SaveManager, NothingIsWrittenBeforeTheAppIsInitialized) {
    auto user = std::make_shared<userdata::User>();
    manager->RegisterTargetUserData(user);
    world->NotifyApplicationPause(true);
    world->NotifyApplicationQuit();
    manager->FlushAllBuffer();
    EXPECT_TRUE(SaveFiles().empty());

    // BootPlayer() has already saved token 0, so the new token needs a flush of its own before the
    // bytes are read.
    BootPlayer()->SetToken(4);
    manager->FlushAllBuffer();
    const std::string saved = ReadBytes(SavePath());
    Boot();
    // The fresh player holds token 0 and the new manager is not marked initialized. If pause or
    // quit wrote it, the file holding token 4 would change.
    manager->RegisterTargetUserData(std::make_shared<userdata::User>());
    world->NotifyApplicationPause(true);
    world->NotifyApplicationQuit();
    EXPECT_EQ(ReadBytes(SavePath()), saved);
}

TEST_F(SaveManager, FirstLaunchLoadsNoneAndItsFirstFlushCreatesTheFile) {
    EXPECT_EQ(Load(), nullptr);
    EXPECT_FALSE(world->GetLog().Contains("[SAVE_LOAD]"));
    BootPlayer();
    EXPECT_EQ(SaveFiles(), std::set<std::string>{"user"});
    Boot();
    EXPECT_EQ(LoadedToken(), 0);
}

TEST_F(SaveManager, PauseAndQuitWriteThePlayerAndResumeDoesNot) {
    auto user = BootPlayer();
    user->SetToken(1);
    world->NotifyApplicationPause(false);
    EXPECT_EQ(LoadedToken(), 0);
    world->NotifyApplicationPause(true);
    EXPECT_EQ(LoadedToken(), 1);
    user->SetToken(2);
    world->NotifyApplicationQuit();
    EXPECT_EQ(LoadedToken(), 2);
    EXPECT_TRUE(world->GetLog().Contains("[SAVE_JSON]{\"state\":{\"name\":\"YOU\",\"token\":2,"));
}

TEST_F(SaveManager, EveryCommittedWriteIsReportedOnceAndAFailedOneNever) {
    auto user = BootPlayer();
    EXPECT_EQ(written, std::vector<std::string>{"user"});
    // Counted from here, step 2 of the next save is the removal of the old backup, before either
    // rename, so the previous save stays in place. The fault fires once, which lets the later
    // pause save token 5.
    disk->FailAt(2, eFaultMode::Once);
    ExpectError("[SAVE_ERROR]");
    user->SetToken(5);
    manager->FlushAllBuffer();
    EXPECT_EQ(written, std::vector<std::string>{"user"}) << "a write that did not reach the disk is not reported";
    world->GetPreferences().SetInt("volume", 3);
    world->NotifyApplicationPause(true);
    EXPECT_EQ(written, (std::vector<std::string>{"user", "user", "prefs.json"}));
    EXPECT_EQ(LoadedToken(), 5);
}

TEST_F(SaveManager, PauseDeliveredWhileWritingDoesNotWriteAgain) {
    BootPlayer();
    int writes = 0;
    // The hook runs inside the flush, before the bytes land. A pause that started a nested save
    // would enter the hook again and raise the count.
    disk->onWrite = [&] {
        ++writes;
        world->NotifyApplicationPause(true);
    };
    manager->FlushAllBuffer();
    EXPECT_EQ(writes, 1);
    // The second flush shows that the block on nested saves ends with the save it protected.
    manager->FlushAllBuffer();
    EXPECT_EQ(writes, 2);
}

TEST_F(SaveManager, NameWithQuoteAndSlashSurvivesBothEscapings) {
    // The player's JSON is itself stored as a string in the outer document, so a quote in the name
    // becomes \" in the first and \\\" in the second.
    const std::string name = "A/\"B\\ \u201Cq\u201D\t";
    auto user = BootPlayer();
    user->state.name = name;
    manager->FlushAllBuffer();
    Boot();
    const auto loaded = Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->state.name, name);
}

TEST_F(SaveManager, LoadedPlayerLogsThroughTheWorld) {
    BootPlayer();
    Boot();
    Load()->SetGameLevel(3);
    EXPECT_TRUE(world->GetLog().Contains("SetLevel:3"));
}

TEST_F(SaveManager, StaleTemporaryFilesAreRemovedAtTheNextStartAndAPlantedLinkAmongThemIsNotFollowed) {
    testkit::TempDir outside;
    const auto victim = outside.Path() / "victim";
    WriteBytes(victim, "not the game's");
    BootPlayer()->SetToken(6);
    manager->FlushAllBuffer();
    WriteBytes(dir.Path() / "user.tmp", std::string(5000, 'x'));
    WriteBytes(dir.Path() / "user.tmp.Ab12Cd", "half");
    std::filesystem::create_symlink(victim, dir.Path() / "user.tmp.zZ9yY8");
    Boot();
    // Nothing is flushed after Boot(), so starting and loading alone must clear the leftovers.
    EXPECT_EQ(LoadedToken(), 6);
    EXPECT_EQ(SaveFiles(), std::set<std::string>{"user"});
    EXPECT_EQ(ReadBytes(victim), "not the game's");
}

TEST_F(SaveManager, BackupLeftBetweenTheTwoRenamesIsLoadedAndPutBack) {
    BootPlayer()->SetToken(8);
    manager->FlushAllBuffer();
    // This is the state between the commit's two renames: the old save sits under the backup name
    // and no file is called "user".
    std::filesystem::rename(SavePath(), dir.Path() / "user.tmp.bak");
    WriteBytes(dir.Path() / "user.tmp", "half");
    Boot();
    EXPECT_EQ(LoadedToken(), 8);
    EXPECT_EQ(SaveFiles(), (std::set<std::string>{"user"})) << "the half-written copy is of no use";
}

TEST_F(SaveManager, DamagedFileFoundByAWriteIsSetAsideUnderTheNextFreeNameNotCarriedOver) {
    WriteBytes(dir.Path() / "user.unreadable", "older");
    // 48 bytes is a 16-byte vector plus two cipher blocks, a plausible size for a save. No load
    // follows, so the flush is the first to meet the damage.
    WriteBytes(SavePath(), std::string(48, '\x11'));
    auto user = std::make_shared<userdata::User>();
    user->SetToken(9);
    manager->RegisterTargetUserData(user);
    manager->SetActiveInitializedApp();
    manager->FlushAllBuffer();
    EXPECT_EQ(ReadBytes(dir.Path() / "user.unreadable"), "older") << "an earlier kept copy is never replaced";
    EXPECT_EQ(ReadBytes(dir.Path() / "user.unreadable.2"), std::string(48, '\x11'));
    EXPECT_EQ(LoadedToken(), 9);
    const auto plaintext = independent::DecryptSaveFile(ReadBytes(SavePath()), Password());
    ASSERT_TRUE(plaintext.has_value());
    // Equality with a document that has no extra members shows that nothing from the damaged file
    // was merged in.
    EXPECT_EQ(*plaintext, independent::Document(user->ToJson()));
}

// Each damaged save found at boot is kept under its own number, as the game's other data files are.
TEST_F(SaveManager, EveryDamagedSaveFoundAtBootKeepsItsOwnNumberedCopy) {
    ExpectError("[SAVE_LOAD] The save file " + SavePath().string());
    const std::vector<std::string> names = {"user.unreadable", "user.unreadable.2", "user.unreadable.3"};
    for (size_t i = 0; i < names.size(); ++i) {
        // Each round fills the file with a different byte, so a kept copy can be matched to its
        // round.
        const std::string damaged(48, static_cast<char>('\x41' + i));
        WriteBytes(SavePath(), damaged);
        Boot();
        EXPECT_EQ(Load(), nullptr);
        EXPECT_TRUE(world->GetLog().Contains("it is kept as " + (dir.Path() / names[i]).string()));
        BootPlayer();
    }
    // Checked after all rounds, because a later one could have replaced an earlier copy.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadBytes(dir.Path() / names[i]), std::string(48, static_cast<char>('\x41' + i))) << names[i];
}

TEST_F(SaveManager, AFolderInTheWayOfTheSetAsideNameNeitherBlocksSavingNorLosesTheDamagedFile) {
    ExpectError("it is kept as " + (dir.Path() / "user.unreadable.2").string());
    std::filesystem::create_directory(dir.Path() / "user.unreadable");
    // The first round finds the damage by loading, the second by writing. The folder holds the
    // first name, so the copies go to .2 and then .3.
    for (const bool loadFirst : {true, false}) {
        WriteBytes(SavePath(), std::string(48, loadFirst ? '\x22' : '\x33'));
        if (loadFirst) {
            EXPECT_EQ(Load(), nullptr);
        }
        auto user = std::make_shared<userdata::User>();
        user->SetToken(loadFirst ? 10 : 11);
        manager->RegisterTargetUserData(user);
        manager->SetActiveInitializedApp();
        manager->FlushAllBuffer();
        EXPECT_EQ(LoadedToken(), user->Token());
        EXPECT_EQ(ReadBytes(dir.Path() / (loadFirst ? "user.unreadable.2" : "user.unreadable.3")),
                  std::string(48, loadFirst ? '\x22' : '\x33'));
    }
    EXPECT_FALSE(world->GetLog().Contains("[SAVE_ERROR]"));
}

TEST_F(SaveManager, WorldWithoutDataDirectoryKeepsNothing) {
    engine::World bare;
    testkit::ErrorWatch bareErrors(bare.GetLog());
    bare.GetLog().EnableCapture(true);
    auto& saver = AddSystemSaveManager(bare);
    saver.RegisterTargetUserData(std::make_shared<userdata::User>());
    saver.SetActiveInitializedApp();
    // The JSON is still logged although there is nowhere to store it, and that does not count as a
    // save error.
    saver.FlushAllBuffer();
    EXPECT_EQ(saver.LoadUserData<userdata::User>(), nullptr);
    EXPECT_TRUE(bare.GetLog().Contains("[SAVE_JSON]"));
    EXPECT_FALSE(bare.GetLog().Contains("[SAVE_ERROR]"));
}
