// What the player sees when the save goes wrong: a save that cannot be written, a damaged save set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/DefineUserData.h"
#include "flow/TitleSceneBehaviour.h"
#include "tests/content/ChainFixture.h"
#include "ui/SettingsPanel.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"
#include "userdata/SaveManagerBehaviour.h"

namespace {

using chaintest::Chain;

// The real disk, refusing every write while it is full.
class FillingDisk final : public userdata::IFileSystem {
public:
    // Tests flip this while the game runs. They share the object with the save manager, so the
    // next write already sees the change.
    bool full = false;
    // Reading and the other calls go to the real disk even while it is full, so the previous save
    // can still be read.
    bool Exists(const std::filesystem::path& path) const override { return _disk.Exists(path); }
    std::string Read(const std::filesystem::path& path) const override { return _disk.Read(path); }
    void Write(const std::filesystem::path& path, std::string_view bytes) override {
        // Throws before the real disk is touched, so a refused write leaves no partial file. The
        // text after the colon is the cause that the player's notice shows in brackets.
        if (full)
            throw userdata::FileSystemError("cannot write " + path.filename().string() + ": No space left on device");
        _disk.Write(path, bytes);
    }
    void Flush(const std::filesystem::path& path) override { _disk.Flush(path); }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override { _disk.Rename(from, to); }
    void Remove(const std::filesystem::path& path) override { _disk.Remove(path); }

private:
    userdata::PosixFileSystem _disk;
};

// Reads the banner through the snapshot, as the fields `shown` and `texts`.
nlohmann::json Notices(const Chain& c) { return c.SnapshotFields("PlayerNoticeBanner"); }

TEST(SaveNotices, AWriteThatFailsShowsInPlayIsRetriedAtTheNextSavePointAndThenGoes) {
    Chain c;
    c.Start();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    auto disk = std::make_shared<FillingDisk>();
    // Attached after the level has loaded, so only the saves made from here on go through this
    // disk.
    c.w.FindObjectOfType<userdata::SaveManagerBehaviour>()->AttachFileSystem(disk);
    EXPECT_EQ(Notices(c)["shown"], false);

    // The disk fills up; the player clears a stage.
    // The temporary file of each write has a name of its own.
    c.h.ExpectError("[SAVE_ERROR] cannot write user.tmp.");
    disk->full = true;
    // Setting the stage is itself a save point, and it is this write that fails.
    c.Controller()->User->SetGameStage(1);
    c.h.Step(2);
    const nlohmann::json shown = Notices(c);
    EXPECT_EQ(shown["shown"], true);
    ASSERT_EQ(shown["texts"].size(), 1u);
    const std::string text = shown["texts"][0];
    EXPECT_NE(text.find("Your progress could not be saved (No space left on device)."), std::string::npos) << text;
    EXPECT_NE(text.find("kept while the game runs and saved again at the next save point"), std::string::npos) << text;
    // The new save goes to a temporary file first, so a failed write does not touch the one
    // before.
    EXPECT_EQ(c.SavedPlayer()["state"]["gameStage"], 0) << "the previous save is left as it was";
    EXPECT_EQ(c.LogCount("[SAVE_ERROR]"), 1);
    // Thirty more frames without a change to the player: a retry on each frame would raise the
    // count well above 1.
    c.h.Step(30);
    EXPECT_EQ(c.LogCount("[SAVE_ERROR]"), 1) << "not retried every frame";
    EXPECT_EQ(Notices(c)["shown"], true) << "it stays while the progress is not saved";

    // The next save point finds room on the disk again.
    disk->full = false;
    // Only the token changes here, yet the stage set earlier must arrive with it: a save point
    // writes the whole player, not just the last change.
    c.Controller()->User->SetToken(7);
    c.h.Step(2);
    EXPECT_EQ(Notices(c)["shown"], false);
    EXPECT_EQ(c.SavedPlayer()["state"]["gameStage"], 1) << "nothing made while it failed is lost";
    EXPECT_EQ(c.SavedPlayer()["state"]["token"], 7);
}

// Nothing on the player changes after the disk has room again, so only the pause can have caused
// the second write.
TEST(SaveNotices, APauseIsASavePointForAWriteThatFailed) {
    Chain c;
    c.Start();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    auto disk = std::make_shared<FillingDisk>();
    c.w.FindObjectOfType<userdata::SaveManagerBehaviour>()->AttachFileSystem(disk);
    c.h.ExpectError("[SAVE_ERROR]");
    disk->full = true;
    c.Controller()->User->SetGameStage(1);
    c.h.Step(2);
    EXPECT_EQ(Notices(c)["shown"], true);
    disk->full = false;
    c.w.NotifyApplicationPause(true);
    // The pause is lifted before stepping, because a paused game stands still and the banner would
    // not be brought up to date.
    c.w.NotifyApplicationPause(false);
    c.h.Step(2);
    EXPECT_EQ(Notices(c)["shown"], false);
    EXPECT_EQ(c.SavedPlayer()["state"]["gameStage"], 1);
}

TEST(SaveNotices, ADamagedSaveSetAsideSaysSoOnceOnTheFirstScreen) {
    testkit::TempDir dir;
    // The temporary stream closes at the end of the statement, so the whole file is on the disk
    // before the chain boots.
    std::ofstream(dir.Path() / Define::SaveFileSettings::User().path, std::ios::binary) << "not a save file at all";
    Chain c(dir.Path());
    c.h.ExpectError("[SAVE_LOAD]");
    c.Start();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    // The array is spelled out because a one-element brace list may be taken as the element
    // itself.
    EXPECT_EQ(Notices(c)["texts"], nlohmann::json::array({"Your save could not be read; a copy was kept"}));
    c.h.StepSeconds(userdata::SaveManagerBehaviour::kSetAsideSeconds);
    EXPECT_EQ(Notices(c)["shown"], false) << "said once, then it goes";
    // A retry loads the level anew, which would bring the notice back if it were tied to the
    // level's start and not to the load of the save.
    c.Press(*c.Controller()->pauseRetryButton);
    // The controller may be missing while the level reloads, so it is checked first. A try count
    // of 1 tells the new level from the old one.
    ASSERT_TRUE(c.StepUntil([&] { return c.Controller() && c.Controller()->User->GetLevelTryNum() == 1; }));
    c.h.Step(10);
    EXPECT_EQ(Notices(c)["shown"], false) << "a level played again does not say it again";
}

// Start over keeps the player as it stands in memory: it writes the player first, and when that write fails it
// starts nothing over and says so.
TEST(SaveNotices, StartOverKeepsThePlayerInMemoryAndStartsNothingWhenItCannotBeSavedFirst) {
    // Runs Start over twice from the same title, first with a full disk and then with room. Token
    // 33 is the mark: it is set while no save can be written, so a copy that holds it can only
    // have come from the player in memory.
    Chain c;
    c.Start();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    auto disk = std::make_shared<FillingDisk>();
    c.w.FindObjectOfType<userdata::SaveManagerBehaviour>()->AttachFileSystem(disk);
    c.Press(*c.Controller()->pauseHomeButton);
    ASSERT_TRUE(c.StepUntil([&] { return c.w.FindObjectOfType<flow::TitleSceneBehaviour>() != nullptr; }));
    c.h.StepSeconds(0.5);
    auto* title = c.w.FindObjectOfType<flow::TitleSceneBehaviour>();
    // Looked up before the settings button has opened it; the panel is then used for both runs.
    auto& panel = *c.w.FindObjectOfType<ui::SettingsPanel>(true);
    // Start over takes two presses, the button and its confirmation. The step in between lets the
    // panel open first.
    const auto startOver = [&] {
        c.Press(*title->GetSettingsButton());
        c.h.Step();
        c.Press(*panel.startOverButton);
        c.Press(*panel.confirmButton);
    };
    const std::filesystem::path copies = c.dataDir / "previous-players";

    c.h.ExpectError("[SAVE_ERROR]");
    // Two errors are expected: the save that fails and the start over that is given up because of
    // it.
    c.h.ExpectError("[StartOver] the previous player could not be kept");
    disk->full = true;
    // This change stays in memory, as its write is refused.
    c.Manager().UserData()->SetToken(33);
    c.h.Step(2);
    startOver();
    c.h.StepSeconds(2.0);
    EXPECT_EQ(c.LogCount("[StartOver] the previous player could not be kept"), 1);
    const nlohmann::json shown = Notices(c);
    ASSERT_EQ(shown["shown"], true);
    EXPECT_NE(shown.dump().find("Start over did not happen"), std::string::npos) << shown.dump();
    // The folder may or may not have been made; what counts is that it holds no copy.
    EXPECT_FALSE(std::filesystem::exists(copies) && !std::filesystem::is_empty(copies));
    EXPECT_EQ(c.Manager().UserData()->Token(), 33) << "the player stays as they were";
    // Comparing with the earlier pointer shows that the title was not loaded again, which also
    // keeps `title` valid for the second run.
    EXPECT_EQ(c.w.FindObjectOfType<flow::TitleSceneBehaviour>(), title) << "still on the title";
    EXPECT_EQ(c.SnapshotFields("FadeMask")["alpha"], 0) << "the fade lifts again";

    // With room on the disk the copy holds the token made while the save could not be written.
    disk->full = false;
    startOver();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour", 300));
    EXPECT_EQ(c.Manager().UserData()->Token(), 0) << "a new player";
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(copies)) kept.push_back(entry.path());
    // Exactly one: the attempt that failed must not have left a copy of its own.
    ASSERT_EQ(kept.size(), 1u);
    const auto& settings = Define::SaveFileSettings::User();
    // The copy is opened like an ordinary save, with the same password and key, so it has to be a
    // complete save file.
    userdata::SaveFile copy(std::make_shared<userdata::PosixFileSystem>(), kept[0], settings.password);
    const auto read = copy.ReadString(Define::UserData::MustBeNotRename::JsonKey);
    // Fatal, because the value is only worth parsing when the read went well.
    ASSERT_EQ(read.status, userdata::eSaveReadStatus::Ok);
    EXPECT_EQ(nlohmann::json::parse(read.value)["state"]["token"], 33);
}

}  // namespace
