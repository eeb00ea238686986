/*
 * Runs the level tool as a separate process on small level folders and compares exit codes,
 * printed lines and the asset left on disk. The base fixture keeps sources, asset and item
 * configuration in one temporary folder; a typical test writes sources, builds, then shows or
 * checks the asset, so the order of these calls matters. Three parameterised fixtures built on it
 * run case tables: faults in stage texts, faults in source files, and refused command lines.
 * Messages are compared as text, so a change of wording in the tool has to be made here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/testkit/Harness.h"
#include "tests/testkit/Printing.h"
#include "tests/tools/levels_ToolRun.h"

namespace {

namespace fs = std::filesystem;
using levelstest::ReadBytes;
using levelstest::RunTool;
using levelstest::WriteBytes;

// The number of gradeData entries sets a type's highest grade: Ship has 3, Shark 4 and BindSaw 2,
// and the messages about grades beyond the range quote these numbers. Helicopter has no entry, so
// a cell that uses it gives the error for a type that is not configured.
constexpr const char* kItems = R"({"configs": [
  {"itemType": "Ship", "gradeData": [{"sprite": "🛶"}, {"sprite": "⛵"}, {"sprite": "🚢"}]},
  {"itemType": "Shark", "isFailedItem": true, "failedMinGrade": 3, "gradeData": [{}, {}, {}, {}]},
  {"itemType": "BindSaw", "gradeData": [{"specificLogic": "BindTape"}, {"specificLogic": "BindRope"}]}
]})";

// The table maps the letters in stage cells to item types. H names a type that kItems does not
// configure and U stands for no item, and the error cases below rely on both. There is one stage
// entry, so this suits a level of one stage: fewer placements than stages is a build error.
constexpr const char* kLevelJson =
    R"({"scene": "HarbourLevel", "characters": [["A", "Ship"], ["B", "Shark"], ["W", "BindSaw"], ["H", "Helicopter"], ["U", "Undefined"]],
  "characterMargin": [2, 0, 0.5], "stages": [{"camera": [0, 0, 0]}]})";

// The bytes of one stage's two files. Cells are parted by tabs and hold a letter and a grade, so
// with kLevelJson the cell A2 is a Ship of grade 2.
struct Stage {
    std::string layout;
    std::string targets;
};

// GoogleTest makes a new fixture object for each test, so a test can rewrite its sources and asset
// without regard to the others.
class LevelsTool : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so an unbuilt tool gives this
        // one message instead of a row of mismatches.
        if (levelstest::ToolPath().empty())
            GTEST_FAIL() << "brinvale-levels is not built (build the brinvale-levels target)";
        WriteBytes(Items(), kItems);
    }

    fs::path Sources() const { return _dir.Path() / "levels"; }
    fs::path Asset() const { return _dir.Path() / "LevelConfig.json"; }
    fs::path Items() const { return _dir.Path() / "ItemConfig.json"; }

    // Files of the same name are replaced and others stay, so a second call for the same folder
    // with fewer stages would leave the old higher-numbered files in the level. File numbers count
    // from 1: stages[0] becomes stage1.tsv and stage1.targets.tsv.
    void WriteLevel(const std::string& folder, const std::string& levelJson, const std::vector<Stage>& stages) {
        WriteBytes(Sources() / folder / "level.json", levelJson);
        for (size_t i = 0; i < stages.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            WriteBytes(Sources() / folder / ("stage" + n + ".tsv"), stages[i].layout);
            WriteBytes(Sources() / folder / ("stage" + n + ".targets.tsv"), stages[i].targets);
        }
    }

    // Hands back the result without judging it, because several tests expect the build to fail.
    levelstest::RunResult Build() {
        return RunTool({"build", Sources().string(), "-o", Asset().string(), "--item-config", Items().string()});
    }
    levelstest::RunResult Check() { return RunTool({"check", Asset().string(), "--item-config", Items().string()}); }
    // Level and stage count from 1 here, while SetStageTexts counts from 0. A failed run is
    // recorded as a test failure with the tool's own error text and gives a null document, so its
    // output is not parsed.
    nlohmann::json Show(int level, int stage) {
        const auto r = RunTool({"show", Asset().string(), "--level", std::to_string(level), "--stage",
                                std::to_string(stage), "--item-config", Items().string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.exitCode == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
    }

    // Holds the source folder, the asset and the item configuration side by side. The source error
    // test counts exactly these three entries, so a further file written by SetUp would break it.
    testkit::TempDir _dir;
};

// A stage saved by a spreadsheet: byte-order mark, Windows line ends, a final line end (which is not a row).
// Columns, rows and grades count from 1, as the stage file writes them.
TEST_F(LevelsTool, ShowsASpreadsheetStageExactlyAsTheGameReadsIt) {
    // The byte-order mark is a literal of its own because a hex escape takes in all hex digits
    // that follow: joined to A1, the last escape would read as \xBFA1.
    WriteLevel("lv", kLevelJson,
               {{"\xEF\xBB\xBF"
                 "A1\tA1\tB2\r\n\tA2\t\r\nB1\t\tW2\r\n",
                 "\xEF\xBB\xBF"
                 "W2\tA2\r\n"}});
    const auto built = Build();
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // Only the final line end is dropped whole, so the last cell is a plain W2 while rows 1 and 2
    // keep their carriage return. It does not disturb the reading: "B2\r" is still Shark grade 2,
    // and a cell holding just "\r" gives no item. The target's logic comes from specificLogic of
    // that grade in kItems, BindRope for W2; Ship sets none and shows DontUse.
    EXPECT_EQ(Show(1, 1), nlohmann::json::parse(R"({
      "size": [3, 3],
      "cells": [["A1", "A1", "B2\r"], ["", "A2", "\r"], ["B1", "", "W2"]],
      "items": [{"x": 1, "y": 1, "type": "Ship", "grade": 1}, {"x": 2, "y": 1, "type": "Ship", "grade": 1},
                {"x": 3, "y": 1, "type": "Shark", "grade": 2}, {"x": 2, "y": 2, "type": "Ship", "grade": 2},
                {"x": 1, "y": 3, "type": "Shark", "grade": 1}, {"x": 3, "y": 3, "type": "BindSaw", "grade": 2}],
      "targets": [{"type": "BindSaw", "grade": 2, "logic": "BindRope"}, {"type": "Ship", "grade": 2, "logic": "DontUse"}],
      "scene": "HarbourLevel"})"));
}

// Most editors end a file's last line: that line end is not an empty last row.
TEST_F(LevelsTool, OneTrailingLineEndIsNotARow) {
    for (const char* ending : {"", "\n", "\r\n"}) {
        // Each pass overwrites the same two files and the asset. The text has two rows before the
        // ending is added, so a line end counted as a row would give the size [2, 3].
        WriteLevel("lv", kLevelJson, {{std::string("A1\tA1\nA1\tA1") + ending, "A2"}});
        ASSERT_EQ(Build().exitCode, 0) << testkit::Quoted(ending);
        EXPECT_EQ(Show(1, 1)["size"], nlohmann::json::parse("[2, 2]")) << testkit::Quoted(ending);
    }
}

TEST_F(LevelsTool, BuildMakesTheOutputsFolders) {
    WriteLevel("lv", kLevelJson, {{"A1\tA1", "A2"}});
    // Neither try nor LvData exists yet, so the build has to create both before it can write the
    // asset.
    const fs::path deep = _dir.Path() / "try" / "LvData" / "LevelConfig.json";
    const auto built = RunTool({"build", Sources().string(), "-o", deep.string(), "--item-config", Items().string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(built.out, "built 1 levels into " + deep.string() + "\n");
    EXPECT_FALSE(ReadBytes(deep).empty());
}

TEST_F(LevelsTool, BuildsLevelsInFolderNameOrderAndStagesInNumberOrder) {
    // The level that must come second is written first, so the order in which the folders were
    // made cannot pass for name order.
    WriteLevel("20-second",
               R"({"scene": "FireLevel", "characters": [["A", "Ship"]], "stages": [{}, {"camera": [-10, 0, 0]}]})",
               {{"A1\tA1", "A2"}, {"A2\tA1\tA1", "A3"}});
    WriteLevel("10-first", R"({"scene": "DesertLevel", "characters": [["A", "Ship"]], "stages": [{}]})",
               {{"A1\tA1", "A2"}});
    // A plain file beside the level folders must not be taken for a level or stop the build.
    WriteBytes(Sources() / "notes.txt", "not a level");
    const auto built = Build();
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(Show(1, 1)["scene"], "DesertLevel");
    // This is the second stage of 20-second: one row of three cells, hence the size [3, 1], with
    // the target A3, hence grade 3.
    const nlohmann::json second = Show(2, 2);
    EXPECT_EQ(second["scene"], "FireLevel");
    EXPECT_EQ(second["size"], nlohmann::json::parse("[3, 1]"));
    EXPECT_EQ(second["targets"][0]["grade"], 3);
    const nlohmann::json asset = nlohmann::json::parse(ReadBytes(Asset()));
    // The asset's arrays count from 0, so [1] and [1] lead to the same stage as Show(2, 2).
    EXPECT_EQ(asset["levels"][1]["largeLevelHeader"]["smallLvPositions"][1]["cameraWorldPosition"],
              nlohmann::json::parse("[-10.0, 0.0, 0.0]"));
    // The source gives this stage a camera and no background. The build fills it in as the
    // opposite offset: camera x is -10, so the background x is 10.
    EXPECT_EQ(asset["levels"][1]["largeLevelHeader"]["smallLvPositions"][1]["backgroundOffset"],
              nlohmann::json::parse("[10.0, 0.0, 0.0]"))
        << "derived from the stage's place";
    EXPECT_EQ(asset["levels"][1]["largeLevelHeader"]["sceneFileRef"], "FireLevel");
}

TEST_F(LevelsTool, ShowWithoutItemConfigUsesTheGamesOwn) {
    WriteLevel("lv", R"({"scene": "HarbourLevel", "characters": [["A", "Ship"]], "stages": [{}]})", {{"A1\tA2", "A2"}});
    ASSERT_EQ(Build().exitCode, 0);
    // The same stage is shown without the flag and with the configuration from the source tree;
    // equal output means the default matches that file.
    const auto own = RunTool({"show", Asset().string(), "--level", "1", "--stage", "1"});
    const auto given = RunTool({"show", Asset().string(), "--level", "1", "--stage", "1", "--item-config",
                                (testkit::SourceDir() / "content/assets/InGame/ItemConfig.json").string()});
    ASSERT_EQ(own.exitCode, 0) << own.err;
    EXPECT_EQ(own.out, given.out);
    // Two equal but empty outputs would satisfy the comparison above, so this also asks for the
    // two ships of the layout.
    EXPECT_EQ(nlohmann::json::parse(own.out)["items"].size(), 2u);
}

// One faulty stage seen from both sides: as texts patched into a built asset for check, and as
// source files for build.
struct DesignerErrorCase {
    const char* name;
    Stage stage;
    // Compared line by line and in order. The summary is there even without findings, so a clean
    // stage has exactly one line.
    std::vector<std::string> checked;  // what check prints for the asset holding the stage: findings, then the summary
    // The closing summary line is not listed here, because Located adds it.
    std::vector<std::string> built;    // what build prints on standard error for the sources, with FILE: for the
                                       // stage file's path; empty when it builds
    bool noScene = false;
};

// GoogleTest finds this function by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const DesignerErrorCase& c, std::ostream* os) { *os << c.name; }

class LevelsToolCheck : public LevelsTool, public testing::WithParamInterface<DesignerErrorCase> {
protected:
    // The expected build lines with FILE: standing for the level folder's path.
    std::vector<std::string> Located(const std::vector<std::string>& lines) const {
        std::vector<std::string> out;
        for (std::string line : lines) {
            // substr(4) drops FILE and keeps the slash, so FILE/stage1.tsv:2:2 becomes the path of
            // the lv folder followed by /stage1.tsv:2:2.
            if (line.starts_with("FILE/")) line = (Sources() / "lv").string() + line.substr(4);
            out.push_back(line);
        }
        // The count is taken before the summary is added, so it covers the error lines alone. An
        // empty list stays empty: a build that succeeds is expected to print nothing on standard
        // error.
        if (!out.empty())
            out.push_back("brinvale-levels: " + std::to_string(out.size()) + " errors; " + Asset().string() +
                          " left as it was");
        return out;
    }
};

// `check` reads a built asset, which may have been edited by hand; `build` refuses the same faults in the
// sources, each located as FILE:ROW:COLUMN, and writes nothing.
TEST_P(LevelsToolCheck, NamesEachDesignerErrorWithItsPlace) {
    const DesignerErrorCase& c = GetParam();
    // A sound level is built first and the fault patched in afterwards, since build would refuse
    // the faulty texts and leave no asset to check.
    WriteLevel("lv", kLevelJson, {{"A1\tA1", "A2"}});
    ASSERT_EQ(Build().exitCode, 0);
    levelstest::SetStageTexts(Asset(), 0, 0, c.stage.layout, c.stage.targets);
    // The scene is not part of the stage texts, so it is blanked directly in the asset's header.
    if (c.noScene) {
        nlohmann::json asset = nlohmann::json::parse(ReadBytes(Asset()));
        asset["levels"][0]["largeLevelHeader"]["sceneFileRef"] = "";
        WriteBytes(Asset(), asset.dump());
    }
    const auto checked = Check();
    // The last expected line is the summary, so more than one line means at least one finding and
    // exit code 1.
    EXPECT_EQ(checked.exitCode, c.checked.size() > 1 ? 1 : 0) << checked.err;
    EXPECT_EQ(checked.OutLines(), c.checked);
    // The case's stage files are sound, so there is no fault for build to find; a source without a
    // scene is covered by the build error cases.
    if (c.noScene) return;

    WriteLevel("lv", kLevelJson, {c.stage});
    // This text is no valid asset, so finding it unchanged after a refused build shows that
    // nothing was written.
    WriteBytes(Asset(), "previous asset");
    const auto built = Build();
    EXPECT_EQ(built.exitCode, c.built.empty() ? 0 : 1);
    // OutLines splits standard output only, so standard error is split here in the same way.
    std::vector<std::string> errLines;
    std::istringstream err(built.err);
    for (std::string line; std::getline(err, line);) errLines.push_back(line);
    EXPECT_EQ(errLines, Located(c.built));
    if (!c.built.empty()) {
        EXPECT_EQ(ReadBytes(Asset()), "previous asset");
    }
}

// The two commands count places differently: check counts cells, build counts characters along the
// line. In "A1\tA4" the faulty cell is column 2 for check but column 4 for build, after A, 1 and
// the tab. A fault of the stage as a whole, such as no targets, names stage1.tsv without a
// position. Clean shows that U and a cell holding one space are allowed in a layout, while
// TargetOfNoItem shows that U is refused as a target. The case name becomes part of the test name,
// so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Designs, LevelsToolCheck,
    testing::Values(
        DesignerErrorCase{"Clean", {"A1\tA1\r\nU1\t \r\n", "A2\r\n"}, {"no errors in 1 levels"}, {}},
        DesignerErrorCase{
            "CharacterNotInTable",
            {"A1\tA1\n\tQ1", "A2"},
            {R"(level 1 stage 1 row 2 column 2: "Q1": character "Q" is not in the level's character table)",
             "1 errors in 1 levels"},
            {R"(FILE/stage1.tsv:2:2: "Q1": character "Q" is not in the level's character table)"}},
        DesignerErrorCase{
            "TargetCharacterNotInTable",
            {"A1\tA1", "A2\tQ1"},
            {R"(level 1 stage 1 target 2: "Q1": character "Q" is not in the level's character table)",
             "1 errors in 1 levels"},
            {R"(FILE/stage1.targets.tsv:1:4: "Q1": character "Q" is not in the level's character table)"}},
        DesignerErrorCase{
            "TypeNotConfigured",
            {"A1\tA1\nH1\t", "A2"},
            {R"(level 1 stage 1 row 2 column 1: "H1": type Helicopter (character "H") is not in the item configuration)",
             "1 errors in 1 levels"},
            {R"(FILE/stage1.tsv:2:1: "H1": type Helicopter (character "H") is not in the item configuration)"}},
        DesignerErrorCase{
            "GradeBeyondTheTypesGrades",
            {"A1\tA4\r\nA1\tA1", "A2\tW3"},
            {R"(level 1 stage 1 row 1 column 2: "A4\r": grade beyond the type's grades: Ship has grades 1 to 3)",
             R"(level 1 stage 1 target 2: "W3": grade beyond the type's grades: BindSaw has grades 1 to 2)",
             "2 errors in 1 levels"},
            {R"(FILE/stage1.tsv:1:4: "A4\r": grade beyond the type's grades: Ship has grades 1 to 3)",
             R"(FILE/stage1.targets.tsv:1:4: "W3": grade beyond the type's grades: BindSaw has grades 1 to 2)"}},
        DesignerErrorCase{
            "TargetOfNoItem",
            {"A1\tA1", "A2\tU1"},
            {R"(level 1 stage 1 target 2: "U1": character "U" stands for no item)", "1 errors in 1 levels"},
            {R"(FILE/stage1.targets.tsv:1:4: "U1": character "U" stands for no item)"}},
        DesignerErrorCase{"EmptyTargetFile",
                          {"A1\tA1", ""},
                          {"[11] TargetItemText is null or empty.", "[11] TargetItemText is null or empty.",
                           "level 1 stage 1: no targets", "3 errors in 1 levels"},
                          {"FILE/stage1.tsv: no targets"}},
        DesignerErrorCase{"TargetFileOfALineEndOnly",
                          {"A1\tA1", "\r\n"},
                          {"level 1 stage 1: no targets", "1 errors in 1 levels"},
                          {"FILE/stage1.tsv: no targets"}},
        DesignerErrorCase{"SpacesInsteadOfTabs",
                          {"A1\tA1", "A2 A1"},
                          {"[11] TargetItemText has space or wide-space.",
                           "[11] TargetItemText has space or wide-space.", "2 errors in 1 levels"},
                          {"FILE/stage1.targets.tsv:1:3: targets are separated by tabs, not spaces"}},
        DesignerErrorCase{"MoreTargetsThanARowHolds",
                          {"A2\tA2\tA2\tA2\tA2", "A2\tA2\tA2\tA2\tA2"},
                          {"level 1 stage 1: 5 targets, more than a character row holds (4)", "1 errors in 1 levels"},
                          {"FILE/stage1.tsv: 5 targets, more than a character row holds (4)"}},
        DesignerErrorCase{"CannotBeWon",
                          {"A1\tA1\tA1", "A3"},
                          {"level 1 stage 1: cannot be won: none of its 2 reachable positions leads to a rescue of "
                           "every target",
                           "1 errors in 1 levels"},
                          {"FILE/stage1.tsv: cannot be won: none of its 2 reachable positions leads to a rescue of "
                           "every target"}},
        DesignerErrorCase{"NoScene",
                          {"A1\tA1", "A2"},
                          {"<color=#FFCC00><b>SceneFileRef is Empty</b></color>[0]", "1 errors in 1 levels"},
                          {},
                          true}),
    [](const testing::TestParamInfo<DesignerErrorCase>& c) { return std::string(c.param.name); });

TEST_F(LevelsTool, CheckCountsLevelsStagesRowsAndColumnsFromOne) {
    WriteLevel("a", kLevelJson, {{"A1\tA1", "A2"}});
    WriteLevel("b", R"({"scene": "FireLevel", "characters": [["A", "Ship"]], "stages": [{}, {}]})",
               {{"A1\tA1", "A2"}, {"A1\tA1", "A2"}});
    ASSERT_EQ(Build().exitCode, 0);
    // The indices 1 and 1 count from 0 and come out as level 2 stage 2. Row 3 starts with a tab,
    // so its first cell is empty and Z2 stands in column 2.
    levelstest::SetStageTexts(Asset(), 1, 1, "A1\tA1\nA1\tA1\n\tZ2", "A2\tA2");
    const auto checked = Check();
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.OutLines(),
              (std::vector<std::string>{
                  R"(level 2 stage 2 row 3 column 2: "Z2": character "Z" is not in the level's character table)",
                  "1 errors in 2 levels"}));
}

// A source folder that build must refuse. An empty levelJson means that no level.json is written
// at all, not that an empty one is.
struct SourceErrorCase {
    const char* name;
    std::string levelJson;
    std::vector<std::pair<std::string, std::string>> files;  // stage files by name
    // Matched at the end only, because the text before it holds the path of the temporary folder,
    // which differs between runs.
    std::string message;                                     // what standard error ends with
};

void PrintTo(const SourceErrorCase& c, std::ostream* os) { *os << c.name; }

class LevelsToolBuildErrors : public LevelsTool, public testing::WithParamInterface<SourceErrorCase> {};

// Unlike the stage faults above, which are gathered and counted, a fault here ends the build with
// a single message.
TEST_P(LevelsToolBuildErrors, StopWithOneLineAndLeaveTheAssetAlone) {
    const SourceErrorCase& c = GetParam();
    if (!c.levelJson.empty()) WriteBytes(Sources() / "lv" / "level.json", c.levelJson);
    // Makes the level folder exist even for a case that puts no file in it.
    fs::create_directories(Sources() / "lv");
    for (const auto& [name, bytes] : c.files) WriteBytes(Sources() / "lv" / name, bytes);
    WriteBytes(Asset(), "previous asset");
    const auto built = Build();
    EXPECT_EQ(built.exitCode, 1);
    EXPECT_EQ(std::count(built.err.begin(), built.err.end(), '\n'), 1) << built.err;
    EXPECT_TRUE(built.err.ends_with(c.message + "\n")) << built.err;
    // The expected message may start with a bare file name, so this makes sure that the level
    // folder is named as well.
    EXPECT_NE(built.err.find((Sources() / "lv").string()), std::string::npos) << built.err;
    EXPECT_EQ(ReadBytes(Asset()), "previous asset");
    // The three are the levels folder, the asset and the item configuration. The iterator does not
    // go into subfolders, so the stage files are not counted, but a temporary file left beside the
    // asset would make it four.
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir.Path()), fs::directory_iterator()), 3) << "no stray files";
}

// A sound pair of stage files, for cases whose fault lies in level.json.
const std::vector<std::pair<std::string, std::string>> kOneStage{{"stage1.tsv", "A1\tA1"},
                                                                 {"stage1.targets.tsv", "A2"}};
// A sound level.json, for cases whose fault lies in the stage files or their names.
const std::string kOneStageLevel = R"({"scene": "HarbourLevel", "characters": [["A", "Ship"]], "stages": [{}]})";

// Places in level.json are JSON pointers and count from 0: /characters/1/1 is the type in the
// second row. Places in stage files count from 1, except the byte offset of the UTF-8 error: in
// "A1\t\xE9" the bad byte follows bytes 0 to 2 and is byte 3. The shark emoji is refused because
// UTF-16 needs two code units for it. The UTF-16 text gives its length, 6, since a plain literal
// would end at the first zero byte, and it is split so that "\0" and "1" do not merge into one
// octal escape.
INSTANTIATE_TEST_SUITE_P(
    Sources, LevelsToolBuildErrors,
    testing::Values(
        SourceErrorCase{"NoLevelJson", "", kOneStage, "lv: no level.json"},
        SourceErrorCase{
            "LevelJsonNotJson", "{\"scene\": \"S\",\n  \"stages\": [}", kOneStage,
            "level.json:2:14: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        SourceErrorCase{"UnknownType",
                        R"({"scene": "HarbourLevel", "characters": [["A", "Ship"], ["B", "Sharc"]], "stages": [{}]})",
                        kOneStage, "level.json: /characters/1/1: unknown item type \"Sharc\""},
        SourceErrorCase{"CharacterOfTwoCodeUnits",
                        R"({"scene": "HarbourLevel", "characters": [["🦈", "Shark"]], "stages": [{}]})", kOneStage,
                        "level.json: /characters/0/0: expected exactly one character (one UTF-16 code unit)"},
        SourceErrorCase{"CharacterTwice",
                        R"({"scene": "HarbourLevel", "characters": [["A", "Ship"], ["A", "Shark"]], "stages": [{}]})",
                        kOneStage,
                        "level.json: /characters/1/0: character \"A\" is already in the table at /characters/0"},
        SourceErrorCase{"CharacterRowNotAPair", R"({"scene": "HarbourLevel", "characters": [["A"]], "stages": [{}]})",
                        kOneStage, "level.json: /characters/0: expected [\"character\", \"ItemType\"]"},
        SourceErrorCase{"MisspeltField", R"({"scene": "HarbourLevel", "charcters": [], "stages": [{}]})", kOneStage,
                        "level.json: /charcters: unknown field \"charcters\""},
        SourceErrorCase{"BadVector", R"({"scene": "HarbourLevel", "characterMargin": [1, 2], "stages": [{}]})",
                        kOneStage,
                        "level.json: /characterMargin: expected an array of three numbers [x, y, z], found array"},
        SourceErrorCase{"BadStageVector", R"({"scene": "HarbourLevel", "stages": [{"camera": [0, "up", 0]}]})",
                        kOneStage, "level.json: /stages/0/camera/1: expected a number, found string"},
        SourceErrorCase{"FewerPlacementsThanStages", R"({"scene": "HarbourLevel", "stages": []})", kOneStage,
                        "level.json: /stages: 0 stage placements for 1 stages"},
        SourceErrorCase{"NoStages", kOneStageLevel, {}, "lv: no stages (stage1.tsv and stage1.targets.tsv)"},
        SourceErrorCase{
            "GapInStages",
            kOneStageLevel,
            {{"stage1.tsv", ""}, {"stage1.targets.tsv", ""}, {"stage3.tsv", ""}, {"stage3.targets.tsv", ""}},
            "lv: stage2.tsv is missing before stage3.tsv"},
        SourceErrorCase{
            "NoTargetFile", kOneStageLevel, {{"stage1.tsv", "A1"}}, "lv: stage1.tsv has no stage1.targets.tsv"},
        SourceErrorCase{
            "NoLayoutFile", kOneStageLevel, {{"stage1.targets.tsv", "A1"}}, "lv: stage1.targets.tsv has no stage1.tsv"},
        SourceErrorCase{"LeadingZero",
                        kOneStageLevel,
                        {{"stage01.tsv", "A1"}, {"stage01.targets.tsv", "A1"}},
                        "stages are numbered 1, 2, 3 ... without leading zeros"},
        SourceErrorCase{"StageFileMisnamed",
                        kOneStageLevel,
                        {{"stage1.tsv", "A1"}, {"stage1.target.tsv", "A1"}},
                        "stage1.target.tsv: not a stage file name (stageN.tsv or stageN.targets.tsv, N from 1)"},
        SourceErrorCase{"StageNotUtf8",
                        kOneStageLevel,
                        {{"stage1.tsv", "A1\t\xE9"}, {"stage1.targets.tsv", "A1"}},
                        "stage1.tsv: not UTF-8 text: malformed byte sequence at byte 3"},
        SourceErrorCase{"RaggedRows",
                        kOneStageLevel,
                        {{"stage1.tsv", "A1\tA1\nA1"}, {"stage1.targets.tsv", "A2"}},
                        "stage1.tsv:2:1: row 2 has 1 cells where row 1 has 2 (every row of the grid needs a cell, "
                        "empty or not, for each column)"},
        SourceErrorCase{"NoScene", R"({"characters": [["A", "Ship"]], "stages": [{}]})", kOneStage,
                        "level.json: /scene: no scene: name one of DesertLevel, FireLevel, HarbourLevel, PolarLevel, "
                        "StormySeaLevel"},
        SourceErrorCase{"MisspeltScene", R"({"scene": "HarbourLevle", "stages": [{}]})", kOneStage,
                        "level.json: /scene: unknown scene \"HarbourLevle\": the game has DesertLevel, FireLevel, "
                        "HarbourLevel, PolarLevel, StormySeaLevel"},
        SourceErrorCase{"CameraOffTheStagesPlace", R"({"scene": "HarbourLevel", "stages": [{"camera": [-5, 0, 0]}]})",
                        kOneStage,
                        "level.json: /stages/0/camera: [-5, 0, 0] is off stage 1's place: expected [0, 0, 0] (stages "
                        "stand 10 apart; leave it out to have it derived)"},
        SourceErrorCase{"BackgroundOffTheStagesPlace",
                        R"({"scene": "HarbourLevel", "stages": [{"background": [10, 0, 0]}]})", kOneStage,
                        "level.json: /stages/0/background: [10, 0, 0] is off stage 1's place: expected [0, 0, 0] "
                        "(stages stand 10 apart; leave it out to have it derived)"},
        SourceErrorCase{"StageSavedAsUtf16",
                        kOneStageLevel,
                        {{"stage1.tsv", std::string("\xFF\xFE"
                                                    "A\0"
                                                    "1\0",
                                                    6)},
                         {"stage1.targets.tsv", "A1"}},
                        "stage1.tsv: saved as UTF-16; save it as UTF-8"}),
    [](const testing::TestParamInfo<SourceErrorCase>& c) { return std::string(c.param.name); });

TEST_F(LevelsTool, EmptySourceFolderIsAnError) {
    // The folder exists but is empty, so the error is about missing levels and not about a missing
    // path. The message ends with the folder's own name, levels.
    fs::create_directories(Sources());
    const auto built = Build();
    EXPECT_EQ(built.exitCode, 1);
    EXPECT_TRUE(built.err.ends_with("levels: no level folders\n")) << built.err;
}

struct CommandLineCase {
    const char* name;
    // ASSET, BROKEN and HUGE stand for paths in the test's temporary folder, which are not known
    // when the table is built.
    std::vector<std::string> arguments;
    // The cases expect 2 when the command line itself is wrong, and 1 when it is well formed but
    // the files or the numbers asked for do not fit.
    int exitCode;
    std::string fragment;  // found in the one line on standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name << ": exit " << c.exitCode; }

class LevelsToolCommandLine : public LevelsTool, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(LevelsToolCommandLine, RefusesWithOneClearLine) {
    // Gives the ASSET cases a sound asset of one level with one stage, so level 2 and stage 2 are
    // each just past the end.
    WriteLevel("lv", kLevelJson, {{"A1\tA1", "A2"}});
    ASSERT_EQ(Build().exitCode, 0);
    // Serves two cases: read as an asset it has a number where a text belongs, and read as an item
    // configuration it lacks configs.
    WriteBytes(_dir.Path() / "broken.json", R"({"levels": [{"smallLevels": [{"layoutText": 3}]}]})");
    WriteBytes(_dir.Path() / "huge.json",
               "{\"levels\": [\n  {\"largeLevelHeader\": {\"lvPositionSettings\": "
               "{\"characterMargin\": [1e400, 0, 0]}}}]}");
    std::vector<std::string> args;
    for (const std::string& a : GetParam().arguments) {
        std::string arg = a;
        // Only a whole argument is replaced, so others, such as nowhere.json, reach the tool
        // unchanged.
        if (arg == "ASSET") arg = Asset().string();
        if (arg == "BROKEN") arg = (_dir.Path() / "broken.json").string();
        if (arg == "HUGE") arg = (_dir.Path() / "huge.json").string();
        args.push_back(arg);
    }
    const auto r = RunTool(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    // Exactly one line end means one line of error and no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
    // A refused command must leave standard output empty, so that whatever reads it gets no
    // partial result.
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// In NegativeStage the message is about the value, so -1 has to be read as the value of --stage
// and not as an unknown flag. HUGE is passed once as the asset and once as the item configuration,
// and both must report the same place in the file.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LevelsToolCommandLine,
    testing::Values(CommandLineCase{"NoCommand", {}, 2, "see --help"},
                    CommandLineCase{"UnknownFlag", {"check", "ASSET", "--strict"}, 2, "--strict"},
                    CommandLineCase{"BuildWithoutOutput", {"build", "somewhere"}, 2, "--output"},
                    CommandLineCase{"LevelZero",
                                    {"show", "ASSET", "--level", "0", "--stage", "1"},
                                    2,
                                    "--level: must be a positive whole number"},
                    CommandLineCase{"NegativeStage",
                                    {"show", "ASSET", "--level", "1", "--stage", "-1"},
                                    2,
                                    "--stage: must be a positive whole number"},
                    CommandLineCase{"LevelPastTheLast", {"solve", "ASSET", "--level", "2"}, 1, "no level 2 (1 levels)"},
                    CommandLineCase{"StagePastTheLast",
                                    {"show", "ASSET", "--level", "1", "--stage", "2"},
                                    1,
                                    "no stage 2 in level 1 (1 stages in that level)"},
                    CommandLineCase{"NoCommandButAFlag", {"--item-config", "x"}, 2, "--item-config"},
                    CommandLineCase{"MissingAsset", {"check", "nowhere.json"}, 1, "nowhere.json: no such file"},
                    CommandLineCase{"MalformedAsset",
                                    {"show", "BROKEN", "--level", "1", "--stage", "1"},
                                    1,
                                    "broken.json: /levels/0/smallLevels/0/layoutText: expected a string, found number"},
                    CommandLineCase{"NumberTooLarge",
                                    {"check", "HUGE"},
                                    1,
                                    "huge.json: line 2, column 68: number overflow parsing '1e400'"},
                    CommandLineCase{"ItemConfigNumberTooLarge",
                                    {"show", "ASSET", "--level", "1", "--stage", "1", "--item-config", "HUGE"},
                                    1,
                                    "huge.json: line 2, column 68: number overflow parsing '1e400'"},
                    CommandLineCase{"MalformedItemConfig",
                                    {"check", "ASSET", "--item-config", "BROKEN"},
                                    1,
                                    "broken.json: /configs: missing the list of item types"}),
    [](const testing::TestParamInfo<CommandLineCase>& c) { return std::string(c.param.name); });

TEST_F(LevelsTool, HelpDescribesEveryCommandWithinEightyColumns) {
    const auto r = RunTool({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // The general help has to name the four commands; the loop after it asks each one for its own
    // help.
    for (const char* command : {"build", "check", "show", "solve"}) EXPECT_NE(r.out.find(command), std::string::npos);
    for (const char* command : {"build", "check", "show", "solve"}) {
        const auto help = RunTool({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        std::istringstream lines(help.out);
        // size() counts bytes, so a character outside ASCII takes up more than one of the eighty.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << command << ": " << line;
        // The search is case-sensitive and matches parts of words, so "text" passes while
        // "INTEGER" would fail. "from 0" is barred because the tool counts levels and stages from
        // 1.
        for (const char* vague : {"TEXT", "INT", "from 0"})
            EXPECT_EQ(help.out.find(vague), std::string::npos) << command << ": " << help.out;
    }
}

}  // namespace
