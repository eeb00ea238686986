/*
 * Checks how LevelDesignData answers lookups by level, stage and cell, how it validates a design,
 * and how it reads JSON and assets. Most tests share one design of four levels from MakeDesign and
 * one item configuration from MakeItems, which the fixture builds anew for each test. A cell
 * lookup goes from the stage's text to the character table in the level's header and then to the
 * item configuration, and a break at any of these steps gives a neutral answer instead of an
 * error. Expected values are tied to the exact texts in MakeDesign, so editing a stage there
 * changes results in several tests. Grades count from one in the texts and from zero in the
 * answers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "config/JsonFormatError.h"
#include "config/LevelDesignData.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "tests/config/ConfigTestData.h"
#include "tests/testkit/Harness.h"
#include "tests/testkit/Printing.h"

using configtest::Config;
using configtest::Item;

namespace {

constexpr auto Ship = eMergeItemType::Ship;
constexpr auto Shark = eMergeItemType::Shark;
constexpr auto Dynamite = eMergeItemType::Dynamite;
constexpr auto Undefined = eMergeItemType::Undefined;

// Columns of the layout are separated by tabs and rows by line feeds; the targets are one
// tab-separated list.
std::shared_ptr<SmallLevel> Stage(std::u16string layout, std::u16string targets) {
    auto stage = std::make_shared<SmallLevel>();
    stage->SetSeparatedText(std::move(layout)).SetTargetItemText(std::move(targets));
    return stage;
}

// The y and z parts are fixed and differ between the three vectors, so a getter that returned the
// wrong vector would be caught even if x happened to match. Positions(-11, -21, 31) gives camera
// (-11, 1, 2), offset (-21, 3, 4) and background (31, 5, 6).
SmallLvPositions Positions(float camera, float offset, float background) {
    SmallLvPositions p;
    return p.SetCameraWorldPosition({camera, 1, 2})
        .SetOffsetPosition({offset, 3, 4})
        .SetBackgroundOffset({background, 5, 6});
}

// Level 0 is a full level; level 1 has a header without placement values and no stages; level 2 is null;
// level 3 has a stage but no header.
LevelDesignData MakeDesign() {
    auto header = std::make_shared<LargeLevelHeader>();
    LvPositionSettings settings;
    settings.SetCharacterMargin({2, 0, 0.5f})
        .SetCharacterOffset({0, 0, -1})
        .SetBuildingZeroOffset({1, 2, 3})
        .SetBuildingZeroRotation({0, 90, 0});
    // The rows are chosen for their edge cases. A appears twice, and its second type is configured
    // in MakeItems, so a lookup that let the last row win would return plausible but wrong data. U
    // is mapped to Undefined on purpose, and H names a type that MakeItems leaves out.
    header->SetSceneFileRef("Sea")
        .SetSceneName("SeaScene")
        .AddItemTypes({{u'A', Ship},
                       {u'B', Shark},
                       {u'A', eMergeItemType::DiverSuit},
                       {u'U', Undefined},
                       {u'H', eMergeItemType::Helicopter},
                       {u'E', Dynamite}})
        .SetLvPositionSettings(settings);
    // A null row at the front forces lookups in this table to step over it before they reach the
    // first real row. The round-trip test also expects it to come back as null at index 0.
    header->itemTypeDefines.insert(header->itemTypeDefines.begin(), std::nullopt);
    auto level0 = std::make_shared<LargeLevels>();
    // Three stages but just two placement entries, so stage 2 has none. The first layout is four
    // columns by three rows and holds the cells of the CellCase list; the other two have fewer
    // than two cells. The empty target text of stage 1 and the trailing space in that of stage 2
    // are what the validation test expects to see reported.
    level0->SetLargeLevelHeader(header)
        .AddSmallLevel(Stage(u"A1\tA2\tB3\tA9\nH1\t \tZ1\tE1\n\u3000\tA\tAx\tU2", u"A2\tZ1\t\tB1\tA5\tH1"))
        .AddSmallLevel(Stage(u"", u""))
        .AddSmallLevel(Stage(u"A1", u"A1 "))
        .AddSmallLevelPositions(Positions(-10, -20, 30))
        .AddSmallLevelPositions(Positions(-11, -21, 31));

    auto level1 = std::make_shared<LargeLevels>();
    level1->SetLargeLevelHeader(std::make_shared<LargeLevelHeader>());
    // The empty scene file reference is needed by the validation test, which expects a message for
    // index 1. The scene name is still set, so the two values can be told apart.
    level1->GetHeaderData()->SetSceneFileRef("").SetSceneName("Empty");

    auto level3 = std::make_shared<LargeLevels>();
    level3->AddSmallLevel(Stage(u"A1\tA1", u"A2"));

    LevelDesignData design;
    // The index in this list is the level number used throughout the tests, so the null entry must
    // keep its place for level 3 to stay level 3.
    design.SetLevels({level0, level1, nullptr, level3});
    return design;
}

// Ship has three grades, and the logic of its second one, BindTape, is what a target of A2 must
// resolve to. Helicopter has no entry, so H1 finds a type in the character table and then fails at
// the configuration. Dynamite is the type without grades, which still counts as configured.
ItemConfig MakeItems() {
    return Config({Item(Ship, {eLinkLogicType::DontUse, eLinkLogicType::BindTape, eLinkLogicType::BindRope}),
                   Item(Shark, 4, true, 3), Item(Dynamite, 0, true), Item(eMergeItemType::DiverSuit, 2)});
}

class LevelDesign : public testing::Test {
protected:
    LevelDesignData design = MakeDesign();
    ItemConfig items = MakeItems();
};

struct Address {
    const char* name;
    int lv;
    int stage;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const Address& c, std::ostream* os) { *os << c.name << ": level " << c.lv << ", stage " << c.stage; }

// LevelDesign already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LevelDesignMissingStage : public LevelDesign, public testing::WithParamInterface<Address> {};

TEST_P(LevelDesignMissingStage, AnswersNeutralValues) {
    const auto [name, lv, stage] = GetParam();
    EXPECT_EQ(design.GetSmallLevelData(lv, stage), nullptr);
    EXPECT_EQ(design.GetStageSize(lv, stage), glm::ivec2(0, 0));
    EXPECT_EQ(design.GetLayoutString(lv, stage, 0, 0), u"");
    EXPECT_EQ(design.GetRescueTargetStringArray(lv, stage), nullptr);
    // Null here means that there is no such stage. A stage that exists but has no usable targets
    // gives an empty list instead, which RescueItemsOfAnEmptyTargetTextAreEmptyNotNull checks.
    EXPECT_EQ(design.GetRescueItems(&items, lv, stage), std::nullopt);
    const LevelDesignData::CellItem cell = design.GetItemData(&items, lv, stage, 0, 0);
    EXPECT_EQ(cell.itemType, Undefined);
    EXPECT_EQ(cell.grade, 0);
    EXPECT_EQ(cell.itemData, nullptr);
    EXPECT_EQ(design.GetStageOffsetPosition(lv, stage), glm::vec3(0));
    EXPECT_EQ(design.GetCameraOffsetPosition(lv, stage), glm::vec3(0));
    EXPECT_EQ(design.GetBackgroundOffset(lv, stage), glm::vec3(0));
}

// The upper bounds are the first invalid indices: levels run from 0 to 3, level 0 has stages 0 to
// 2, and level 3 has just stage 0. An off-by-one error in a range check would therefore show here.
INSTANTIATE_TEST_SUITE_P(Addresses, LevelDesignMissingStage,
                         testing::Values(Address{"NegativeLevel", -1, 0}, Address{"LevelPastTheLast", 4, 0},
                                         Address{"StagePastTheLast", 0, 3}, Address{"NegativeStage", 0, -1},
                                         Address{"LevelWithoutStages", 1, 0}, Address{"NullLevel", 2, 0},
                                         Address{"LevelWithoutHeaderStagePastTheLast", 3, 1}),
                         configtest::CaseName());

struct LevelCase {
    const char* name;
    int lv;
    // The stage count is given per case because it does not depend on the header: level 3 has no
    // header, yet it still counts its one stage.
    int stageLength;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name << ": level " << c.lv; }

// Covers the values that belong to a whole level, where a missing level, a missing header and a
// header without settings must look the same to the caller.
class LevelDesignMissingLevelValues : public LevelDesign, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelDesignMissingLevelValues, AnswerZeroVectors) {
    const auto [name, lv, stageLength] = GetParam();
    EXPECT_EQ(design.GetStageLength(lv), stageLength);
    EXPECT_EQ(design.GetCharacterOffset(lv), glm::vec3(0));
    EXPECT_EQ(design.GetCharacterMargin(lv), glm::vec3(0));
    EXPECT_EQ(design.GetBuildingZeroOffset(lv), glm::vec3(0));
    EXPECT_EQ(design.GetBuildingZeroRotation(lv), glm::vec3(0));
    // Without a header even a stage that exists has no placement values.
    EXPECT_EQ(design.GetCameraOffsetPosition(lv, 0), glm::vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDesignMissingLevelValues,
                         testing::Values(LevelCase{"Negative", -1, 0}, LevelCase{"PastTheLast", 4, 0},
                                         LevelCase{"HeaderWithoutSettings", 1, 0}, LevelCase{"Null", 2, 0},
                                         LevelCase{"NoHeader", 3, 1}),
                         configtest::CaseName());

// Two kinds of absence are kept apart. An index outside the list gives an empty name, while a slot
// inside the list that holds no level, or a level without header, gives null. A
// default-constructed design has no levels, so even index 0 is outside its list.
TEST_F(LevelDesign, SceneNamesAreEmptyPastTheLastLevelAndNullWithoutAHeader) {
    EXPECT_EQ(design.GetLvLength(), 4);
    EXPECT_EQ(design.GetAllLargeLvLength(), 4);
    EXPECT_EQ(design.GetSceneName(0), "SeaScene");
    EXPECT_EQ(design.GetSceneName(1), "Empty");
    EXPECT_EQ(design.GetSceneName(4), "");
    EXPECT_EQ(design.GetSceneName(-1), "");
    EXPECT_EQ(design.GetSceneName(2), std::nullopt);
    EXPECT_EQ(design.GetSceneName(3), std::nullopt);
    EXPECT_EQ(LevelDesignData().GetSceneName(0), "");
    EXPECT_EQ(LevelDesignData().GetLvLength(), 0);
}

// Sizes are (columns, rows) and cells are addressed as x, then y. In the 4 by 3 grid, (3, 2) is
// the last field of the last line, U2, and (0, 1) is the first field of the second line, H1.
// Column 4 and row 3 are the first ones outside and read as empty text.
TEST_F(LevelDesign, GridSizeAndCellsFollowTheLayoutText) {
    EXPECT_EQ(design.GetStageLength(0), 3);
    EXPECT_EQ(design.GetStageSize(0, 0), glm::ivec2(4, 3));
    EXPECT_EQ(design.GetLayoutString(0, 0, 3, 2), u"U2");
    EXPECT_EQ(design.GetLayoutString(0, 0, 0, 1), u"H1");
    EXPECT_EQ(design.GetLayoutString(0, 0, 4, 2), u"");
    EXPECT_EQ(design.GetLayoutString(0, 0, 3, 3), u"");
    EXPECT_EQ(design.GetLayoutString(0, 0, -1, 0), u"");
    // Grids of fewer than two cells have no size, though their cell can still be read.
    EXPECT_EQ(design.GetStageSize(0, 1), glm::ivec2(0, 0));
    EXPECT_EQ(design.GetStageSize(0, 2), glm::ivec2(0, 0));
    EXPECT_EQ(design.GetLayoutString(0, 2, 0, 0), u"A1");
    // Two cells are the smallest grid that reports a size. The level has no header, which shows
    // that the grid comes from the stage's text alone.
    EXPECT_EQ(design.GetStageSize(3, 0), glm::ivec2(2, 1));
}

struct CellCase {
    const char* name;
    int x;
    int y;
    eMergeItemType type;
    // Zero-based, so the text A2 is expected as 1.
    uint8_t grade;
    bool hasData;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name << ": cell " << c.x << "," << c.y; }

class LevelDesignCells : public LevelDesign, public testing::WithParamInterface<CellCase> {};

TEST_P(LevelDesignCells, ReadTypeAndGradeFromTheCharacterTable) {
    const CellCase& c = GetParam();
    const LevelDesignData::CellItem cell = design.GetItemData(&items, 0, 0, c.x, c.y);
    EXPECT_EQ(cell.itemType, c.type);
    EXPECT_EQ(cell.grade, c.grade);
    // Type and data go together: in these cases a cell without item data also reports Undefined
    // and grade 0, whatever number its text held.
    EXPECT_EQ(cell.itemData != nullptr, c.hasData);
    if (cell.itemData) {
        // Compares with the configuration's own answer for the type, so a cell must lead to that
        // very entry and not to an equal one built elsewhere.
        EXPECT_EQ(cell.itemData, items.GetDataFromItemType(c.type));
    }
}

// A9 gives 9 - 1 = 8 although Ship has three grades, so a cell's grade is not limited by the
// configuration. H1 is in the table but not configured, and Z1 is not in the table; both end as
// Undefined. U2 finds its row, but the row says Undefined, so its grade is 0 and not 1. Ax still
// yields Ship, because an unreadable number affects the grade and not the type.
INSTANTIATE_TEST_SUITE_P(Cells, LevelDesignCells,
                         testing::Values(CellCase{"FirstRowOfARepeatedCharacterWins", 0, 0, Ship, 0, true},
                                         CellCase{"SecondGrade", 1, 0, Ship, 1, true},
                                         CellCase{"OtherType", 2, 0, Shark, 2, true},
                                         CellCase{"GradeBeyondTheTypesGradesIsStillRead", 3, 0, Ship, 8, true},
                                         CellCase{"TypeNotConfigured", 0, 1, Undefined, 0, false},
                                         CellCase{"SpaceCell", 1, 1, Undefined, 0, false},
                                         CellCase{"CharacterNotInTable", 2, 1, Undefined, 0, false},
                                         CellCase{"TypeWithoutGrades", 3, 1, Dynamite, 0, true},
                                         CellCase{"WideSpaceCell", 0, 2, Undefined, 0, false},
                                         CellCase{"CharacterAlone", 1, 2, Ship, 0, true},
                                         CellCase{"LetterAfterCharacter", 2, 2, Ship, 0, true},
                                         CellCase{"CharacterMappedToUndefined", 3, 2, Undefined, 0, false}),
                         configtest::CaseName());

// Each call breaks one link of the lookup: no configuration, a text of white space, a level past
// the end, and a level without header. The last call shows that a character with no number after
// it is enough to find the item.
TEST_F(LevelDesign, CellLookupNeedsAConfigurationAndALevel) {
    EXPECT_EQ(design.GetItemData(nullptr, 0, 0, 0, 0).itemType, Undefined);
    EXPECT_EQ(design.GetItemDataFromLayoutString(nullptr, 0, u"A1"), nullptr);
    EXPECT_EQ(design.GetItemDataFromLayoutString(&items, 0, u" \u3000"), nullptr);
    EXPECT_EQ(design.GetItemDataFromLayoutString(&items, 4, u"A1"), nullptr);
    EXPECT_EQ(design.GetItemDataFromLayoutString(&items, 3, u"A1"), nullptr) << "a level without header has no table";
    EXPECT_EQ(design.GetItemDataFromLayoutString(&items, 0, u"B"), items.GetDataFromItemType(Shark));
}

// The return value tells whether a row matched, not whether the type is usable: a row mapped to
// Undefined returns true and wins over a later row for the same character. On a miss the output is
// overwritten with the default, so type goes from Ship to Shark here. Characters are
// case-sensitive, so a does not match A.
TEST(LevelDesignHeader, TryGetValueAnswersTheDefaultWhenNoRowMatches) {
    LargeLevelHeader header;
    eMergeItemType type = Ship;
    EXPECT_FALSE(header.TryGetValue(u'A', type, Shark));
    EXPECT_EQ(type, Shark);
    header.AddItemTypes({{u'A', Undefined}, {u'A', Ship}});
    EXPECT_TRUE(header.TryGetValue(u'A', type, Shark));
    EXPECT_EQ(type, Undefined) << "a row may map a character to Undefined";
    EXPECT_FALSE(header.TryGetValue(u'a', type, Dynamite));
    EXPECT_EQ(type, Dynamite);
}

struct GradeCase {
    const char* name;
    std::u16string text;
    int grade;
};

void PrintTo(const GradeCase& c, std::ostream* os) {
    *os << c.name << ": " << testkit::Quoted(c.text) << " -> " << c.grade;
}

class LayoutGrade : public testing::TestWithParam<GradeCase> {};

// The first code unit is skipped, the rest is read as a number, and one is subtracted: A2 gives 2
// - 1 = 1. Results stay between 0 and 255, so A0 and A-3 give 0, and A300 gives 255 instead of
// 299.
TEST_P(LayoutGrade, IsTheOneBasedNumberAfterTheCharacter) {
    EXPECT_EQ(LevelDesignData::GetGradeFromLayoutString(GetParam().text), GetParam().grade);
}

// White space around the number is accepted, including a carriage return, but one sign at most and
// nothing else beside the digits; otherwise the grade is 0. The upper end has a step: 2147483647
// still fits a signed 32-bit integer and is held at 255, while 2147483648 does not fit and gives
// 0. In the last case the 1 is the character and only the 2 is the number, hence grade 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, LayoutGrade,
    testing::Values(GradeCase{"Empty", u"", 0}, GradeCase{"WhiteSpaceOnly", u" \u3000 ", 0},
                    GradeCase{"CharacterAlone", u"A", 0}, GradeCase{"One", u"A1", 0}, GradeCase{"Two", u"A2", 1},
                    GradeCase{"Zero", u"A0", 0}, GradeCase{"Negative", u"A-3", 0}, GradeCase{"PlusSign", u"A+3", 2},
                    GradeCase{"MinusZero", u"A-0", 0}, GradeCase{"TwoSigns", u"A+-3", 0},
                    GradeCase{"SignAlone", u"A-", 0}, GradeCase{"SpaceAfterSign", u"A- 3", 0},
                    GradeCase{"Letter", u"Ax", 0}, GradeCase{"NumberThenLetter", u"A2x", 0},
                    GradeCase{"LeadingZeros", u"A007", 6}, GradeCase{"SpaceBefore", u"A 2", 1},
                    GradeCase{"WideSpaceBefore", u"A\u30002", 1}, GradeCase{"SpacesAround", u"A\t 3 \u3000", 2},
                    GradeCase{"CarriageReturnAfter", u"B2\r", 1}, GradeCase{"LoneCarriageReturn", u"\r", 0},
                    GradeCase{"TwoNumbers", u"A2 3", 0}, GradeCase{"Decimal", u"A2.0", 0},
                    GradeCase{"FullWidthDigit", u"A\uFF12", 0}, GradeCase{"TopOfEightBits", u"A256", 255},
                    GradeCase{"PastEightBitsStaysAtTop", u"A300", 255}, GradeCase{"LargestInt32", u"A2147483647", 255},
                    GradeCase{"PastInt32", u"A2147483648", 0}, GradeCase{"SmallestInt32", u"A-2147483648", 0},
                    GradeCase{"CharacterIsAnyCodeUnit", u"12", 1}),
    configtest::CaseName());

struct LogicCase {
    const char* name;
    bool withData;
    int grade;
    eLinkLogicType logic;
};

void PrintTo(const LogicCase& c, std::ostream* os) { *os << c.name << ": grade " << c.grade; }

class LogicFromItemData : public testing::TestWithParam<LogicCase> {};

TEST_P(LogicFromItemData, IsTheGradesLogicOrDontUse) {
    // Both grades have a logic other than DontUse, so the fallback cannot be mistaken for a
    // configured value. The local variable keeps the item alive while its raw pointer is in use.
    const auto data = Item(Ship, {eLinkLogicType::BindChain, eLinkLogicType::BindRope});
    EXPECT_EQ(LevelDesignData::GetLogicTypeFromItemData(GetParam().withData ? data.get() : nullptr, GetParam().grade),
              GetParam().logic);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogicFromItemData,
                         testing::Values(LogicCase{"FirstGrade", true, 0, eLinkLogicType::BindChain},
                                         LogicCase{"LastGrade", true, 1, eLinkLogicType::BindRope},
                                         LogicCase{"PastLastGrade", true, 2, eLinkLogicType::DontUse},
                                         LogicCase{"Negative", true, -1, eLinkLogicType::DontUse},
                                         LogicCase{"NoData", false, 0, eLinkLogicType::DontUse}),
                         configtest::CaseName());

// A2 becomes Ship with grade 1, whose configured logic is BindTape. A5 becomes grade 4, which Ship
// does not have, and is kept with DontUse instead of being dropped: an unknown type removes a
// field, an unknown grade does not.
TEST_F(LevelDesign, RescueItemsKeepConfiguredFieldsInOrder) {
    using R = LevelDesignData::RescueItem;
    const auto targets = design.GetRescueItems(&items, 0, 0);
    ASSERT_TRUE(targets);
    // Z1 (not in the table), the empty field and H1 (not configured) are dropped; A5 lies past Ship's grades.
    EXPECT_EQ(*targets, (std::vector<R>{{Ship, 1, eLinkLogicType::BindTape},
                                        {Shark, 0, eLinkLogicType::DontUse},
                                        {Ship, 4, eLinkLogicType::DontUse}}));
    // The string array still has all six fields, so the dropping happens when the fields are
    // turned into items and not when the text is split.
    EXPECT_EQ(*design.GetRescueTargetStringArray(0, 0),
              (std::vector<std::u16string>{u"A2", u"Z1", u"", u"B1", u"A5", u"H1"}));
}

TEST_F(LevelDesign, RescueItemsOfAnEmptyTargetTextAreEmptyNotNull) {
    // An empty target text splits into one empty field, which is then dropped, so the list exists
    // but has no entries. Without a configuration the stage still exists too, but none of its
    // fields can be resolved.
    const auto targets = design.GetRescueItems(&items, 0, 1);
    ASSERT_TRUE(targets);
    EXPECT_TRUE(targets->empty());
    const auto withoutConfig = design.GetRescueItems(nullptr, 0, 0);
    ASSERT_TRUE(withoutConfig);
    EXPECT_TRUE(withoutConfig->empty());
}

// The second call yields an empty list. If both results shared one buffer, the first would shrink
// from three entries to none.
TEST_F(LevelDesign, RescueItemsOfOneCallSurviveTheNext) {
    const auto first = design.GetRescueItems(&items, 0, 0);
    const auto second = design.GetRescueItems(&items, 0, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 3u);
}

// Margin, offset and building values belong to the level, while camera, stage and background
// positions are picked by stage index from the header's list: stage 1 reads the second Positions
// call. Exact comparison of floats works because these values are carried through without
// arithmetic.
TEST_F(LevelDesign, PlacementValuesComeFromTheHeader) {
    EXPECT_EQ(design.GetCharacterMargin(0), glm::vec3(2, 0, 0.5f));
    EXPECT_EQ(design.GetCharacterOffset(0), glm::vec3(0, 0, -1));
    EXPECT_EQ(design.GetBuildingZeroOffset(0), glm::vec3(1, 2, 3));
    EXPECT_EQ(design.GetBuildingZeroRotation(0), glm::vec3(0, 90, 0));
    EXPECT_EQ(design.GetCameraOffsetPosition(0, 1), glm::vec3(-11, 1, 2));
    EXPECT_EQ(design.GetStageOffsetPosition(0, 1), glm::vec3(-21, 3, 4));
    EXPECT_EQ(design.GetBackgroundOffset(0, 0), glm::vec3(30, 5, 6));
    // Stage 2 exists but has no placement values.
    EXPECT_EQ(design.GetCameraOffsetPosition(0, 2), glm::vec3(0));
}

// Stage messages carry level and stage counted from one, so [12] is level 0, stage 1; the scene
// messages end in the zero-based level index. Each faulty target text appears twice because both
// stage checks report it. The whole list is compared, so order matters and an extra line fails the
// test: the null level and the good target text of level 3 must stay silent.
TEST_F(LevelDesign, ValidationLogsEachFaultAsDesignersKnowIt) {
    engine::Log log;
    // Has to come before Validation, since the test reads the messages back from the captured
    // lines.
    log.EnableCapture(true);
    design.Validation(log);
    std::vector<std::string> lines;
    for (const engine::LogLine& l : log.Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[12] TargetItemText is null or empty.", "[12] TargetItemText is null or empty.",
                         "[13] TargetItemText has space or wide-space.", "[13] TargetItemText has space or wide-space.",
                         "<color=#FFCC00><b>SceneFileRef is Empty</b></color>[1]",
                         "<color=#FFCC00><b>SceneFileRef is Empty</b></color>[3]"}));
}

// The header has to be set before anything that is stored in it. Before that, setting a name is
// refused with false, and a placement entry is accepted but lost: the list holds one entry at the
// end, although AddSmallLevelPositions was called twice.
TEST(LevelDesignAuthoring, BuildsLevelsThroughTheChainedSetters) {
    LargeLevels level;
    EXPECT_FALSE(level.SetSceneName("Lost")) << "no header yet";
    level.AddSmallLevelPositions(SmallLvPositions());
    EXPECT_EQ(level.GetSceneName(), std::nullopt);

    level.SetLargeLevelHeader(std::make_shared<LargeLevelHeader>());
    EXPECT_TRUE(level.SetSceneName("Desert"));
    level.GetHeaderData()->AddItemTypes({}).AddItemTypes({{u'Z', Shark}, {u'A', Ship}});
    level.AddSmallLevel(Stage(u"Z1\tA1", u"A1")).AddSmallLevelPositions(Positions(1, 2, 3));
    EXPECT_EQ(level.GetSceneName(), "Desert");
    EXPECT_EQ(level.SmallLevelLength(), 1);
    // Asserted rather than expected, because the next check indexes into the table. The empty list
    // passed first must add no row.
    ASSERT_EQ(level.GetHeaderData()->itemTypeDefines.size(), 2u);
    EXPECT_EQ(level.GetHeaderData()->itemTypeDefines[0]->settingChar, u'Z') << "table order is the given order";
    EXPECT_EQ(level.GetHeaderData()->smallLvPositions.size(), 1u);
    EXPECT_EQ(level.GetSmallLevelData(1), nullptr);
    EXPECT_EQ(level.GetSmallLevelData(-1), nullptr);
}

// Comparing JSON with JSON would miss a value that ToJson leaves out both times, so the values are
// also read back through the getters. Null levels, null rows and absent settings must stay null,
// and a cell holding a wide space must not be trimmed away.
TEST_F(LevelDesign, JsonRoundTripKeepsEverything) {
    const nlohmann::json json = design.ToJson();
    const LevelDesignData read = LevelDesignData::FromJson(json);
    EXPECT_EQ(read.ToJson(), json);
    EXPECT_EQ(read.GetLvLength(), 4);
    EXPECT_EQ(read.levels[2], nullptr);
    EXPECT_EQ(read.GetSceneName(3), std::nullopt);
    EXPECT_EQ(read.GetLayoutString(0, 0, 0, 2), u"\u3000");
    EXPECT_EQ(read.GetCharacterMargin(0), glm::vec3(2, 0, 0.5f));
    EXPECT_EQ(read.GetRescueItems(&items, 0, 0), design.GetRescueItems(&items, 0, 0));
    EXPECT_EQ(read.levels[0]->GetHeaderData()->itemTypeDefines[0], std::nullopt);
    EXPECT_EQ(read.levels[1]->GetHeaderData()->lvPositionSettings, std::nullopt);
    // Fixes the written form of a vector: an array in x, y, z order, with whole numbers still
    // written as floating point.
    EXPECT_EQ(json["levels"][0]["largeLevelHeader"]["lvPositionSettings"]["characterMargin"].dump(), "[2.0,0.0,0.5]");
}

struct MalformedCase {
    const char* name;
    const char* text;
    // A JSON Pointer when the text parses but has the wrong shape, or a line and column when it
    // does not parse.
    const char* location;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name << " at " << c.location; }

class LevelDesignMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(LevelDesignMalformed, NamesWhereTheFaultIs) {
    try {
        // An exception of another type is not caught here and makes GoogleTest fail the case, so
        // library exceptions must be turned into JsonFormatError.
        LevelDesignData::FromText(GetParam().text);
        FAIL() << "accepted a malformed design";
    } catch (const config::JsonFormatError& e) {
        EXPECT_EQ(e.Location(), GetParam().location) << e.what();
    }
}

// Null is a valid level, so the fault in [null, 3] is at index 1. 1e300 fits a double but not a
// float, so it is rejected at its field, while 1e400 already fails in the parser and gets a line
// and column. The shark emoji is a surrogate pair in UTF-16 and cannot be a single character.
// Unknown field names are errors, and in a pointer a slash is written ~1 and a tilde ~0, which
// turns a/b~c into a~1b~0c.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelDesignMalformed,
    testing::Values(
        MalformedCase{"NotJson", "{\"levels\": [\n{]}", "line 2, column 2"},
        MalformedCase{"LevelsNotAnArray", R"({"levels": {}})", "/levels"},
        MalformedCase{"LevelNotAnObject", R"({"levels": [null, 3]})", "/levels/1"},
        MalformedCase{"StageTextNotAString", R"({"levels": [{"smallLevels": [{"layoutText": 1}]}]})",
                      "/levels/0/smallLevels/0/layoutText"},
        MalformedCase{"TwoCharacters",
                      R"({"levels": [{"largeLevelHeader": {"itemTypeDefines": [{"settingChar": "AB"}]}}]})",
                      "/levels/0/largeLevelHeader/itemTypeDefines/0/settingChar"},
        MalformedCase{"EmojiIsTwoCodeUnits",
                      R"({"levels": [{"largeLevelHeader": {"itemTypeDefines": [{"settingChar": "🦈"}]}}]})",
                      "/levels/0/largeLevelHeader/itemTypeDefines/0/settingChar"},
        MalformedCase{
            "UnknownType",
            R"({"levels": [{"largeLevelHeader": {"itemTypeDefines": [{"settingChar": "A", "itemType": "Boat"}]}}]})",
            "/levels/0/largeLevelHeader/itemTypeDefines/0/itemType"},
        MalformedCase{"ShortVector",
                      R"({"levels": [{"largeLevelHeader": {"lvPositionSettings": {"characterMargin": [1, 2]}}}]})",
                      "/levels/0/largeLevelHeader/lvPositionSettings/characterMargin"},
        MalformedCase{"VectorOfText",
                      R"({"levels": [{"largeLevelHeader": {"smallLvPositions": [{"offsetPosition": [1, "2", 3]}]}}]})",
                      "/levels/0/largeLevelHeader/smallLvPositions/0/offsetPosition/1"},
        MalformedCase{
            "HugeNumber",
            R"({"levels": [{"largeLevelHeader": {"smallLvPositions": [{"offsetPosition": [1, 2, 1e300]}]}}]})",
            "/levels/0/largeLevelHeader/smallLvPositions/0/offsetPosition/2"},
        MalformedCase{
            "NumberTooLargeForADouble",
            R"({"levels": [{"largeLevelHeader": {"smallLvPositions": [{"offsetPosition": [1, 2, 1e400]}]}}]})",
            "line 1, column 82"},
        MalformedCase{"MisspeltField", R"({"levels": [{"smallLevel": []}]})", "/levels/0/smallLevel"},
        MalformedCase{"FieldNameNeedsEscaping", R"({"levels": [{"a/b~c": 1}]})", "/levels/0/a~1b~0c"}),
    configtest::CaseName());

// A broken asset gives a usable design without levels, so callers get the same answers as for an
// index past the end. The log line must name both the file and the place inside it.
TEST(LevelDesignResource, MalformedAssetIsLoggedOnceAndAnswersNoLevels) {
    // Declared before the harness so that it is destroyed after it, which keeps the directory in
    // place while the world exists.
    testkit::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "LvData");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it. The folder must exist by now, because a stream does not create
    // directories.
    std::ofstream(assets.Path() / "LvData/LevelConfig.json")
        << R"({"levels": [{"largeLevelHeader": {"sceneFileName": 5}}]})";
    testkit::Harness h(engine::WorldOptions{.assetRoot = assets.Path()});
    h.ExpectError("[LevelDesignData] LvData/LevelConfig");
    const auto design = h.World().GetResources().Load<LevelDesignData>("LvData/LevelConfig");
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetLvLength(), 0);
    EXPECT_EQ(design->GetSceneName(0), "");
    EXPECT_EQ(design->GetStageLength(0), 0);
    ASSERT_EQ(h.Log().Lines().size(), 1u);
    EXPECT_NE(h.Log().Lines()[0].text.find("LevelConfig.json"), std::string::npos);
    EXPECT_NE(h.Log().Lines()[0].text.find("/levels/0/largeLevelHeader/sceneFileName"), std::string::npos)
        << h.Log().Lines()[0].text;
}

// Unlike a malformed asset, a missing one gives null and logs nothing, so the caller has to check
// the pointer.
TEST(LevelDesignResource, MissingAssetIsNull) {
    testkit::TempDir assets;
    testkit::Harness h(engine::WorldOptions{.assetRoot = assets.Path()});
    EXPECT_EQ(h.World().GetResources().Load<LevelDesignData>("LvData/LevelConfig"), nullptr);
    EXPECT_TRUE(h.Log().Lines().empty());
}

}  // namespace
