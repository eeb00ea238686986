/*
 * Plays levels with the settings panel's toggles in different positions and checks what reaches
 * the sound and haptic outputs, what is kept between launches, and how starting over and the
 * Escape key behave. Most play runs on a small merge-and-shark level, so two drags are enough for
 * a merge and a failure. The start-over and title tests use the fixture level instead and compare
 * save files on disk. Toggles are pressed in the panel as a player would, so a test first pauses,
 * opens the panel, then closes both before it drags anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/DefineUserData.h"
#include "common/PlayerSettings.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "flow/TitleSceneBehaviour.h"
#include "haptics/HapticRecorder.h"
#include "haptics/HapticWrapperBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "tests/content/ChainFixture.h"
#include "ui/FailedResultUI.h"
#include "ui/OptionMenu.h"
#include "ui/QuitOnEscape.h"
#include "ui/SettingsPanel.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

using chaintest::Chain;

// One harbour level: two canoes to merge and a shark that fails the level when dropped on the characters.
std::shared_ptr<LevelDesignData> MergeAndSharkLevel() {
    // Starts from the shipped first level and replaces just the parts that decide what lies on the
    // board, so the remaining fields stay as the loader expects them.
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json level = shipped["levels"][0];
    // A copy first: a one-element brace list of a json is that json itself to some compilers, not an array.
    const nlohmann::json firstPosition = level["largeLevelHeader"]["smallLvPositions"][0];
    // Cut to one entry to match the single small level defined below.
    level["largeLevelHeader"]["smallLvPositions"] = nlohmann::json::array({firstPosition});
    level["largeLevelHeader"]["itemTypeDefines"] = {{{"itemType", "Ship"}, {"settingChar", "A"}},
                                                    {{"itemType", "Shark"}, {"settingChar", "S"}}};
    // The layout has three rows of three tab-separated cells with just the middle row filled:
    // canoes at (0, 1) and (1, 1), the shark at (2, 1). The tests' drags rely on these cells, so
    // moving an item here means changing them too.
    level["smallLevels"] = {{{"layoutText", "\t\t\nA1\tA1\tS4\n\t\t"}, {"targetItemText", "A2"}}};
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", nlohmann::json::array({level})}}));
}

// Adds panel access to a level chain. Passing the same folder to two chains in turn lets the
// second one start from what the first one stored.
struct HarbourChain : chaintest::LevelChain {
    explicit HarbourChain(std::optional<std::filesystem::path> folder = std::nullopt)
        : LevelChain(std::move(folder), MergeAndSharkLevel()) {}

    // The lookup has to find the panel while it is closed and its object inactive, since the tests
    // read its state before opening it.
    ui::SettingsPanel& Panel() const { return *w.FindObjectOfType<ui::SettingsPanel>(true); }
    // Starts from a fresh object, so a test can compare the full set of fields and notice one
    // added or dropped.
    nlohmann::json PanelSnapshot() const {
        nlohmann::json fields = nlohmann::json::object();
        Panel().Describe(fields);
        return fields;
    }
};

// Turns the sound off once, then checks its effect on a merge, on a failure and after a restart.
// Shake is left at its desktop default, which is off, and vibration stays on.
TEST(SettingsPanel, SoundOffFromThePauseMenuSilencesAMergeAndShakeOffKeepsTheCameraStillOnAFailure) {
    testkit::TempDir folder;
    {
        // The inner scope ends the first chain before the second one opens the same folder, as a
        // real restart would.
        HarbourChain c(folder.Path());
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        EXPECT_EQ(c.PanelSnapshot(),
                  nlohmann::json({{"open", false}, {"sound", true}, {"vibration", true}, {"shake", false}}))
            << "on the desktop the screen does not shake by default";
        EXPECT_FALSE(c.Panel().GetGameObject().ActiveSelf());

        ingame::BrinvaleController& level = *c.Level();
        c.Press(*level.pauseButton);
        c.h.StepSeconds(0.5);
        c.Press(*level.optionMenu->settingsButton);
        c.h.Step();
        ASSERT_EQ(c.PanelSnapshot()["open"], true);
        // The pause menu's resume button lies under the panel: a press there reaches only the panel.
        c.h.Tap(c.ScreenCenter(level.optionMenu->closeButton->GetGameObject()));
        c.h.Step();
        EXPECT_TRUE(level.optionMenu->GetGameObject().ActiveSelf());
        EXPECT_TRUE(level.IsPause) << "the level stays paused beneath the panel";
        c.Press(*c.Panel().sound.button);
        EXPECT_EQ(c.PanelSnapshot()["sound"], false);
        EXPECT_EQ(c.Panel().sound.word->text, "Off");
        c.Press(*c.Panel().closeButton);
        EXPECT_EQ(c.PanelSnapshot()["open"], false);
        EXPECT_TRUE(level.optionMenu->GetGameObject().ActiveSelf()) << "closing returns to the pause menu";
        c.Press(*level.optionMenu->closeButton);
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));

        auto& audio = c.w.System<engine::AudioOutput>();
        // Forgets the clips recorded before this point, so the checks below see just what the
        // merge and the failure played.
        audio.ClearPlayed();
        c.h.Drag(c.Cell(0, 1), c.Cell(1, 1), 4);
        // Dropping one A1 canoe on the other leaves a canoe of grade 1 in the target cell; this
        // proves that the merge took place, as a drag that did nothing would also be silent.
        ASSERT_TRUE(c.StepUntil([&] { return level.GridItem(1, 1)->GetLayoutData()->grade == 1; }, 1.0));
        c.h.StepSeconds(0.5);
        EXPECT_TRUE(audio.Played().empty()) << "no clip reaches the sound output";

        engine::GameObject* shaker = level.hapticWrapperBehaviour->ShakerGameObject();
        ASSERT_NE(shaker, nullptr);
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        c.h.Drag(c.Cell(2, 1), c.RescueArea(), 4);
        bool moved = false;
        ASSERT_TRUE(c.StepUntil([&] {
            // Remembers a displacement seen at any check, because a shake ends with the camera
            // back at rest and a single look afterwards would miss it.
            moved = moved || shaker->GetTransform().LocalPosition() != glm::vec3(0.0f);
            const auto* failed = c.w.FindObjectOfType<ui::FailedResultUI>();
            return failed && failed->retryButton && failed->retryButton->IsActiveAndEnabled();
        })) << "the shark fails the level";
        EXPECT_FALSE(moved) << "the failure's vibration does not shake the camera";
        EXPECT_TRUE(audio.Played().empty());
    }
    // A restart with the same data folder: sound is still off before anything plays.
    HarbourChain again(folder.Path());
    again.Start();
    // Read straight after the start, with no frame stepped, so the stored choice must already be
    // in effect.
    EXPECT_EQ(again.PanelSnapshot()["sound"], false);
    EXPECT_EQ(again.PanelSnapshot()["vibration"], true);
}

// What reached the devices while a level was played with the toggles as the panel set them.
struct PlayOutcome {
    size_t clipsAtDevice = 0;
    // Stays 0 when no recorder was attached, whatever vibrated.
    size_t hapticsAtDevice = 0;
    // Sampled while waiting for the failure, not during the merge.
    bool cameraMoved = false;
};

// Pauses, opens the settings from the pause menu, presses each toggle whose state differs from the wanted one,
// closes and resumes; then merges the two canoes and fails the level with the shark. With a recorder the haptic
// device is the recorder; without one it is the desktop's camera shaker.
PlayOutcome PlayWithToggles(HarbourChain& c, bool sound, bool vibration, bool shake, bool recordHaptics) {
    PlayOutcome out;
    ingame::BrinvaleController& level = *c.Level();
    c.Press(*level.pauseButton);
    c.h.StepSeconds(0.5);
    c.Press(*level.optionMenu->settingsButton);
    ui::SettingsPanel& panel = c.Panel();
    // Brings one toggle to the wanted state and confirms it both in the panel's fields and in the
    // word shown to the player.
    const auto set = [&](const ui::SettingsPanel::Toggle& toggle, const char* field, bool wanted) {
        // A press flips the toggle, so pressing one that is already right would set it wrong;
        // shake begins off, for example, and is pressed only when it is wanted on.
        if (c.PanelSnapshot()[field] != wanted) c.Press(*toggle.button);
        EXPECT_EQ(c.PanelSnapshot()[field], wanted) << field;
        EXPECT_EQ(toggle.word->text, wanted ? "On" : "Off") << field;
    };
    set(panel.sound, "sound", sound);
    set(panel.vibration, "vibration", vibration);
    set(panel.shake, "shake", shake);
    c.Press(*panel.closeButton);
    c.Press(*level.optionMenu->closeButton);
    EXPECT_TRUE(c.StepUntil([&] { return c.Playable(); }));

    // The device listens from here: the pause press vibrated before the panel was set.
    std::shared_ptr<haptics::HapticRecorder> recorder;
    if (recordHaptics) {
        recorder = std::make_shared<haptics::HapticRecorder>(c.w.GetTime());
        // Replaces the camera shaker as the haptic device, so a run with a recorder counts
        // vibrations instead of moving the camera.
        level.hapticWrapperBehaviour->AttachHapticDevice(recorder);
    }
    // Counts clips where they leave for the device, after the sound setting has had its effect.
    // The callback holds a reference to the local out, so it must be removed again before this
    // function returns.
    c.w.System<engine::AudioOutput>().SetDevice(
        {[&out](uint64_t, const engine::AudioClip&, float, float) { ++out.clipsAtDevice; }, [](uint64_t) {}});
    // Fetched once and dereferenced below without a check, so the level must have a shaker even
    // when a recorder is attached.
    engine::GameObject* shaker = level.hapticWrapperBehaviour->ShakerGameObject();
    // Each vibration closes the scene's half-second cool-down: the player waits it out before the next move.
    c.h.StepSeconds(0.6);
    c.h.Drag(c.Cell(0, 1), c.Cell(1, 1), 4);
    EXPECT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    c.h.StepSeconds(0.6);
    c.h.Drag(c.Cell(2, 1), c.RescueArea(), 4);
    EXPECT_TRUE(c.StepUntil([&] {
        out.cameraMoved = out.cameraMoved || shaker->GetTransform().LocalPosition() != glm::vec3(0.0f);
        const auto* failed = c.w.FindObjectOfType<ui::FailedResultUI>();
        return failed && failed->retryButton && failed->retryButton->IsActiveAndEnabled();
    })) << "the shark fails the level";
    // Detaches the counting callback; the chain outlives this function, and a later clip would
    // otherwise write to an outcome that no longer exists.
    c.w.System<engine::AudioOutput>().SetDevice({});
    if (recorder) out.hapticsAtDevice = recorder->Played().size();
    return out;
}

// In the table, clips are expected exactly when sound is on, and camera movement exactly when
// vibration and shake are both on. A new row should keep to that relation.
TEST(SettingsPanel, EachToggleStopsItsOwnOutputAtTheDeviceAndLeavesTheOthers) {
    const struct {
        const char* what;
        bool sound, vibration, shake;
        bool clips, moved;
    } cases[] = {
        {"everything on", true, true, true, true, true},
        {"sound off", false, true, true, false, true},
        {"screen shake off (the desktop's default)", true, true, false, true, false},
        // On the desktop the device that vibration reaches is the camera shaker: with vibration off nothing shakes.
        {"vibration off", true, false, true, true, false},
    };
    for (const auto& t : cases) {
        // A new chain for each row, so no toggle or level state carries over from the row before.
        HarbourChain c;
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); })) << t.what;
        // No recorder here: attaching one would take the shaker's place and the camera could not
        // move.
        const PlayOutcome out = PlayWithToggles(c, t.sound, t.vibration, t.shake, false);
        EXPECT_EQ(out.clipsAtDevice > 0, t.clips) << t.what << ": " << out.clipsAtDevice << " clips";
        EXPECT_EQ(out.cameraMoved, t.moved) << t.what;
    }
}

// Runs the same play with vibration on and off. The first pass shows that the recorder does
// receive the merge and the failure, so the zero of the second pass means something.
TEST(SettingsPanel, VibrationOffSendsTheHapticDeviceNothingInPlay) {
    for (const bool vibration : {true, false}) {
        HarbourChain c;
        c.Start();
        ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
        const PlayOutcome out = PlayWithToggles(c, true, vibration, false, true);
        if (vibration)
            EXPECT_GE(out.hapticsAtDevice, 2u) << "the merge and the failure vibrate";
        else
            EXPECT_EQ(out.hapticsAtDevice, 0u) << "no request reaches the device";
    }
}

TEST(SettingsPanel, ADamagedEntryReadsAsItsDefaultWithOneLineAndTheRestOfTheFileStays) {
    testkit::TempDir folder;
    {
        // The inner scope closes the stream, so the text is on disk before the chain starts on
        // this folder.
        std::ofstream prefs(folder.Path() / "prefs.json");
        prefs << R"({"settings.sound": "loud", "settings.vibration": "off", "someone.else": "kept"})";
    }
    HarbourChain c(folder.Path());
    c.Start();
    c.h.Step();
    EXPECT_EQ(c.LogCount("[PlayerSettings]"), 1);
    // The word "loud" is not a valid state, so sound falls back to on and accounts for the one log
    // line. "off" is valid and kept, and the absent shake entry takes its default without a line
    // of its own.
    EXPECT_EQ(c.PanelSnapshot(),
              nlohmann::json({{"open", false}, {"sound", true}, {"vibration", false}, {"shake", false}}));
    // Changing a setting causes the preferences to be stored again; the entry that the game does
    // not know must survive that, both in memory and in the file.
    PlayerSettings::Of(c.w).SetShake(true);
    EXPECT_EQ(c.w.GetPreferences().GetString("someone.else"), "kept");
    std::ifstream in(folder.Path() / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("someone.else"), std::string::npos);
}

// Reads in binary so that two calls can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The player JSON a save file holds, or "" when it holds none.
std::string SavedPlayerJson(const std::filesystem::path& path) {
    // Works for the live save and for the copies set aside, since both open with the same key and
    // password.
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), path,
                            Define::SaveFileSettings::User().password);
    const auto read = file.ReadString(Define::UserData::MustBeNotRename::JsonKey);
    return read.status == userdata::eSaveReadStatus::Ok ? read.value : std::string();
}

// Takes a player with 30 tokens to the title, cancels a start-over once, confirms it, and then
// starts over a second time. Tokens tell the players apart: 30 in the first copy, 0 in the new
// save.
TEST(SettingsPanel, StartOverFromTheTitleAsksFirstThenKeepsThePreviousSaveAsideAndStartsLevelOne) {
    Chain c;
    c.Start();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    c.h.StepSeconds(0.5);
    c.Controller()->User->SetToken(25);
    c.Press(*c.Controller()->pauseHomeButton);
    auto* title = static_cast<flow::TitleSceneBehaviour*>(nullptr);
    // Steps up to 300 frames and stops at the first frame that has a title; the assignment inside
    // the condition keeps the pointer it stopped on.
    for (int i = 0; i < 300 && !(title = c.w.FindObjectOfType<flow::TitleSceneBehaviour>()); ++i) c.h.Step();
    ASSERT_NE(title, nullptr);
    c.h.StepSeconds(0.5);
    c.w.NotifyApplicationPause(true);
    c.w.NotifyApplicationPause(false);
    const auto& settings = Define::SaveFileSettings::User();
    const std::filesystem::path savePath = c.dataDir / settings.path;
    ASSERT_EQ(c.SavedPlayer()["state"]["token"], 25);
    // Progress made since the pause is in the copy too (the frame's end writes it).
    c.Manager().UserData()->AddToken(5);
    c.h.Step();
    // Taken after the frame that writes the extra tokens; taken sooner, the comparison after
    // cancel would fail on that write.
    const std::string before = FileBytes(savePath);

    c.Press(*title->GetSettingsButton());
    c.h.Step();
    auto& panel = *c.w.FindObjectOfType<ui::SettingsPanel>(true);
    ASSERT_TRUE(panel.IsOpen());
    c.Press(*panel.startOverButton);
    ASSERT_TRUE(panel.confirmRoot->ActiveInHierarchy()) << "starting over asks first";
    c.Press(*panel.cancelButton);
    EXPECT_FALSE(panel.confirmRoot->ActiveInHierarchy());
    EXPECT_TRUE(panel.IsOpen());
    c.h.StepSeconds(0.5);
    EXPECT_EQ(FileBytes(savePath), before) << "cancel changes nothing";
    // The folder must not appear until a start-over is confirmed, so asking and cancelling leaves
    // no trace on disk.
    EXPECT_FALSE(std::filesystem::exists(c.dataDir / "previous-players"));

    c.Press(*panel.startOverButton);
    c.Press(*panel.confirmButton);
    EXPECT_FALSE(panel.IsOpen());
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour", 300));
    EXPECT_EQ(c.LogCount("[StartOver]"), 1);
    EXPECT_EQ(c.SavedPlayer()["state"]["gameLevel"], 0);
    EXPECT_EQ(c.SavedPlayer()["state"]["token"], 0) << "a new player";
    EXPECT_EQ(c.Manager().UserData()->Token(), 0);

    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(c.dataDir / "previous-players"))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    const std::string keptPlayer = SavedPlayerJson(kept[0]);
    ASSERT_FALSE(keptPlayer.empty());
    EXPECT_EQ(nlohmann::json::parse(keptPlayer)["state"]["token"], 30)
        << "the copy is the previous player as it stood in memory";
    // Raw bytes are kept besides the decoded player, to show later that the first copy was not
    // even rewritten with equal content.
    const std::string keptBytes = FileBytes(kept[0]);

    // Starting over again makes a second copy and leaves the first as it was.
    c.h.StepSeconds(0.5);
    c.Press(*c.Controller()->pauseHomeButton);
    // The earlier title went with its scene, so the pointer is cleared and looked up again. The
    // panel reference from the first round is used again, which relies on the panel living through
    // the level changes.
    title = nullptr;
    for (int i = 0; i < 300 && !(title = c.w.FindObjectOfType<flow::TitleSceneBehaviour>()); ++i) c.h.Step();
    ASSERT_NE(title, nullptr);
    c.h.StepSeconds(0.5);
    c.Press(*title->GetSettingsButton());
    c.h.Step();
    ASSERT_TRUE(panel.IsOpen());
    c.Press(*panel.startOverButton);
    // Read before the confirmation, because confirming replaces the live save with yet another new
    // player.
    const std::string newPlayer = SavedPlayerJson(savePath);
    c.Press(*panel.confirmButton);
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour", 300));
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(c.dataDir / "previous-players"))
        copies.push_back(SavedPlayerJson(entry.path()));
    ASSERT_EQ(copies.size(), 2u);
    // Directory order is unspecified, so the copies are matched by content and not by position.
    // The count of one works because the two players differ in tokens; equal ones would both count
    // twice.
    EXPECT_EQ(std::count(copies.begin(), copies.end(), keptPlayer), 1) << "the first copy is not overwritten";
    EXPECT_EQ(std::count(copies.begin(), copies.end(), newPlayer), 1);
    EXPECT_EQ(FileBytes(kept[0]), keptBytes);
}

// Checks that one Escape press undoes one layer: first the settings panel, then the pause menu,
// then back to play. The level must stay paused until the menu itself closes.
TEST(EscapeKey, OpensAndClosesThePauseMenuAndClosesOnlyTheSettingsPanelAboveIt) {
    HarbourChain c;
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return c.Playable(); }));
    ingame::BrinvaleController& level = *c.Level();
    ui::OptionMenu& menu = *level.optionMenu;

    c.h.Key(engine::eKey::Escape);
    EXPECT_TRUE(menu.GetGameObject().ActiveSelf()) << "Escape pauses";
    EXPECT_TRUE(level.IsPause);
    // Gives the menu half a second after opening before the next Escape has to close it.
    c.h.StepSeconds(0.5);
    c.h.Key(engine::eKey::Escape);
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf()) << "and resumes";
    EXPECT_TRUE(c.StepUntil([&] { return c.Playable(); }));

    c.h.Key(engine::eKey::Escape);
    c.h.StepSeconds(0.5);
    c.Press(*menu.settingsButton);
    ASSERT_EQ(c.PanelSnapshot()["open"], true);
    c.h.Key(engine::eKey::Escape);
    EXPECT_EQ(c.PanelSnapshot()["open"], false) << "Escape closes the settings panel";
    EXPECT_TRUE(menu.GetGameObject().ActiveSelf()) << "and only the panel";
    EXPECT_TRUE(level.IsPause);
    c.h.Key(engine::eKey::Escape);
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf());
    EXPECT_TRUE(c.StepUntil([&] { return c.Playable(); })) << "the level plays on";

    // Where the pause button cannot be pressed, Escape does not pause: over the failure's panel it goes home.
    c.h.Drag(c.Cell(2, 1), c.RescueArea(), 4);
    ASSERT_TRUE(c.StepUntil([&] {
        const auto* failed = c.w.FindObjectOfType<ui::FailedResultUI>();
        return failed && failed->retryButton && failed->retryButton->IsActiveAndEnabled();
    }));
    c.h.Key(engine::eKey::Escape);
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf()) << "no pause menu over the failure";
    EXPECT_TRUE(c.StepUntil([&] { return c.FlowName() == "FlowTitle"; })) << "the title instead";
}

// Escape takes two presses from the start-over question back to the bare title, and neither may
// start a new player. The quit question on the bare title is toggled by the same key.
TEST(EscapeKey, OnTheTitleBacksOutOfTheStartOverQuestionThenClosesThePanel) {
    Chain c;
    c.Start();
    ASSERT_TRUE(c.StepUntilLoaded("FixtureHarbour"));
    c.h.StepSeconds(0.5);
    c.Press(*c.Controller()->pauseHomeButton);
    auto* title = static_cast<flow::TitleSceneBehaviour*>(nullptr);
    for (int i = 0; i < 300 && !(title = c.w.FindObjectOfType<flow::TitleSceneBehaviour>()); ++i) c.h.Step();
    ASSERT_NE(title, nullptr);
    c.h.StepSeconds(0.5);
    c.h.Key(engine::eKey::Escape);
    EXPECT_EQ(c.FlowName(), "FlowTitle");
    const auto* quit = c.w.FindObjectOfType<ui::QuitOnEscape>();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->IsAsking()) << "Escape on the bare title asks whether to quit";
    // The quit question has to be dismissed first, so that the settings button is pressed on a
    // bare title.
    c.h.Key(engine::eKey::Escape);
    EXPECT_FALSE(quit->IsAsking()) << "and again keeps playing";

    c.Press(*title->GetSettingsButton());
    c.h.Step();
    auto& panel = *c.w.FindObjectOfType<ui::SettingsPanel>(true);
    ASSERT_TRUE(panel.IsOpen());
    c.Press(*panel.startOverButton);
    ASSERT_TRUE(panel.confirmRoot->ActiveInHierarchy());
    c.h.Key(engine::eKey::Escape);
    EXPECT_FALSE(panel.confirmRoot->ActiveInHierarchy()) << "Escape answers the question as cancel does";
    EXPECT_TRUE(panel.IsOpen());
    c.h.Key(engine::eKey::Escape);
    EXPECT_FALSE(panel.IsOpen());
    c.h.StepSeconds(0.5);
    // No log line and no copy folder: backing out with Escape must leave the player's save alone,
    // just as the cancel button does.
    EXPECT_EQ(c.LogCount("[StartOver]"), 0);
    EXPECT_FALSE(std::filesystem::exists(c.dataDir / "previous-players"));
    c.Press(*title->GetSettingsButton());
    c.h.Step();
    EXPECT_TRUE(panel.IsOpen()) << "the title still answers its buttons";
}

}  // namespace
