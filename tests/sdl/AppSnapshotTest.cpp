// The program's inspection and replay flags, run as a CI job or a designer would: snapshots on disk, a scripted
// run recorded and replayed, and two runs with the same flags giving the same files.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/DefineUserData.h"
#include "tests/sdl/AppProcess.h"
#include "tests/testkit/Harness.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

using sdltest::AppProcess;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a run leaves that must not differ between equal runs: every snapshot, the analytics lines and the
// player JSON inside the save file (the file's bytes differ: each write draws a fresh IV).
struct RunFiles {
    std::map<std::string, std::string> snapshots;
    std::string analytics;
    std::optional<std::string> player;

    // A folder is listed in no fixed order; the map sorts the snapshots by file name, so two runs
    // compare equal whatever the order. Player stays nullopt when there is no save at all, which
    // keeps that case apart from a save with empty text.
    static RunFiles Of(const fs::path& dumpDir, const fs::path& dataDir) {
        RunFiles files;
        for (const auto& entry : fs::directory_iterator(dumpDir))
            files.snapshots[entry.path().filename().string()] = ReadFile(entry.path());
        files.analytics = ReadFile(dataDir / "analytics.jsonl");
        const auto& settings = Define::SaveFileSettings::User();
        const userdata::SaveFile save(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path,
                                      settings.password);
        const auto read = save.ReadString(Define::UserData::MustBeNotRename::JsonKey);
        if (read.status != userdata::eSaveReadStatus::Missing) files.player = read.value;
        return files;
    }
};

class AppSnapshot : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first"; }
    // A headless run of 90 frames with seed 5, a snapshot every 15 frames, and extra flags.
    RunFiles Run(const std::string& name, std::vector<std::string> extra) {
        // Each name has its own dumps and data, so a run starts without a save from an earlier one
        // and differences can come only from the extra flags.
        const fs::path dumps = _dir.Path() / name / "dumps";
        const fs::path data = _dir.Path() / name / "data";
        std::vector<std::string> args = {"--headless",   "--frames",     "90", "--seed",     "5",          "--dump-dir",
                                         dumps.string(), "--dump-every", "15", "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        AppProcess app(args);
        EXPECT_EQ(app.Wait(), 0) << app.Err();
        return RunFiles::Of(dumps, data);
    }
    // The tap takes frames 10 and 11, the drag frames 30 to 33. Some coordinates are whole and
    // some have fractions, so a recording has to keep both forms to match.
    fs::path Script() {
        const fs::path script = _dir.Path() / "taps.txt";
        std::ofstream(script) << "# a tap, a drag\n10 down 540 960\n11 up 540 960\n"
                                 "30 down 200.5 300.25\n31 move 260 300.25\n32 move 320 300\n33 up 320 300\n";
        return script;
    }
    testkit::TempDir _dir;
};

TEST_F(AppSnapshot, DumpSceneWritesTheSchemaAfterTheLastFrame) {
    // The "out" folder does not exist yet, so the program has to make it before it writes.
    const fs::path file = _dir.Path() / "out" / "s.json";
    AppProcess app(
        {"--headless", "--frames", "30", "--dump-scene", file.string(), "--data-dir", (_dir.Path() / "data").string()});
    ASSERT_EQ(app.Wait(), 0) << app.Err();
    const auto s = nlohmann::json::parse(ReadFile(file));
    EXPECT_EQ(s["frame"], 30);
    // 30 frames of 1/60 s make 0.5 s, and scaled and unscaled time agree as long as nothing slows
    // the game down.
    EXPECT_EQ(s["time"], 0.5);
    EXPECT_EQ(s["unscaledTime"], 0.5);
    EXPECT_EQ(s["screen"], nlohmann::json({1080, 1920}));
    EXPECT_EQ(s["scenes"].front(), "System") << "the system scene loads first";
    EXPECT_NE(std::find(s["scenes"].begin(), s["scenes"].end(), s["activeScene"]), s["scenes"].end())
        << "the active scene is a loaded one";
    EXPECT_TRUE(s.contains("flow"));
    ASSERT_FALSE(s["objects"].empty());
    // Insert reports false for an id already in the set, which is how two objects sharing one are
    // caught.
    std::set<int64_t> ids;
    for (const auto& o : s["objects"]) {
        for (const char* key : {"id", "scene", "path", "active", "layer", "tag", "rect", "components"})
            EXPECT_TRUE(o.contains(key)) << key << " in " << o.dump();
        EXPECT_TRUE(ids.insert(o["id"].get<int64_t>()).second) << "ids are unique: " << o.dump();
        // An object without a rectangle on the screen has null here; any other has four numbers.
        EXPECT_TRUE(o["rect"].is_null() || o["rect"].size() == 4) << o.dump();
        EXPECT_TRUE(o["components"].contains("Transform") || o["components"].contains("RectTransform"));
    }
}

TEST_F(AppSnapshot, ScriptedRunRecordedAndReplayedEndsTheSameAndTwoEqualRunsGiveEqualFiles) {
    const fs::path recording = _dir.Path() / "recorded.txt";
    // The first run plays the script and records it, the second plays it again without recording,
    // and the third plays the recording as its script. Comparing the second with the first
    // therefore also shows that recording does not change a run.
    const RunFiles first = Run("first", {"--script", Script().string(), "--record", recording.string()});
    const RunFiles second = Run("second", {"--script", Script().string()});
    const RunFiles replay = Run("replay", {"--script", recording.string()});

    // 90 frames with a snapshot every 15 give frames 15, 30, 45, 60, 75 and 90.
    ASSERT_EQ(first.snapshots.size(), 6u);
    EXPECT_TRUE(first.snapshots.count("frame-000090.json"));
    // Two empty files would compare equal below, so the first run must have written something.
    EXPECT_FALSE(first.analytics.empty());
    for (const RunFiles* other : {&second, &replay}) {
        EXPECT_EQ(other->snapshots, first.snapshots);
        EXPECT_EQ(other->analytics, first.analytics);
        EXPECT_EQ(other->player, first.player);
    }
    const std::string recorded = ReadFile(recording);
    // The seed line starts with '#', so a replay reads it as a comment; the replayed run here gets
    // its seed from the flags in Run.
    EXPECT_NE(recorded.find("# seed 5\n"), std::string::npos) << recorded;
    // 1/60 is written with enough digits to be read back as the same double. A shortened value
    // would let the times of a replay drift away from the recorded run.
    EXPECT_NE(recorded.find("--fixed-dt 0.016666666666666666"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\n10 down 540 960\n11 up 540 960\n30 down 200.5 300.25\n31 move 260 300.25\n"),
              std::string::npos)
        << recorded;
}

TEST_F(AppSnapshot, BadOutputsStopTheRunWithOneLine) {
    // A plain file where the cases below need a folder, so nothing can be made under it, whoever
    // runs the test.
    const fs::path blocker = _dir.Path() / "file";
    std::ofstream(blocker) << "x";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // An output that cannot be made ends with 1. Flags that do not fit together end with 2: a
    // snapshot folder without an interval, or an interval of 0.
    const Case cases[] = {
        {{"--record", (blocker / "r.txt").string()}, 1, "the recording"},
        {{"--dump-dir", (blocker / "d").string(), "--dump-every", "1"}, 1, "the snapshot folder"},
        {{"--dump-scene", (blocker / "s.json").string()}, 1, "the snapshot folder"},
        {{"--dump-dir", (_dir.Path() / "d").string()}, 2, "--dump-every"},
        {{"--dump-every", "0", "--dump-dir", (_dir.Path() / "d").string()}, 2, "--dump-every"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", (_dir.Path() / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        AppProcess app(args);
        EXPECT_EQ(app.Wait(), c.status) << c.args.front();
        const std::string err = app.Err();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // One newline in all, so the reason is not followed by further errors from the same run.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
