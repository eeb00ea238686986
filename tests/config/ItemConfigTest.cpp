/*
 * Checks the item configuration at three levels: lookup rules on data built in memory, parsing of
 * JSON text, and loading as an asset through a world's resources. Parsing reports a fault by
 * throwing JsonFormatError with its location; loading turns the same fault into one log line and
 * an empty configuration. The last group loads the game's own asset and checks rules that its
 * content must keep. LayoutData is covered here too, because the grade lookups take it as input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "config/ItemConfig.h"
#include "config/JsonFormatError.h"
#include "config/LayoutData.h"
#include "engine/World.h"
#include "tests/config/ConfigTestData.h"
#include "tests/testkit/Harness.h"

using configtest::Config;
using configtest::Item;

namespace {

constexpr auto Ship = eMergeItemType::Ship;
constexpr auto Shark = eMergeItemType::Shark;

// The leading null entry must be stepped over without being dereferenced. The two Ship entries
// carry different labels, so the label shows which one was taken.
TEST(ItemConfig, LookupsTakeTheFirstEntryOfATypeAndSkipNullEntries) {
    const ItemConfig config = Config({nullptr, Item(Ship, 2, false, 0, "first"), Item(Ship, 5, true, 0, "second")});
    ASSERT_NE(config.GetDataFromItemType(Ship), nullptr);
    EXPECT_EQ(config.GetDataFromItemType(Ship)->dataName, "first");
    EXPECT_EQ(config.GetDataFromItemType(Shark), nullptr);
    const LayoutData layout(Ship, 0, 0);
    EXPECT_EQ(config.GetDataFromLayoutDataType(&layout)->dataName, "first");
    EXPECT_EQ(config.GetDataFromLayoutDataType(nullptr), nullptr);
}

// Unlike the lookup, which stops at the first entry, this flag is gathered over all entries of the
// type: Shark is first listed as not failing, and the later entry still makes it failing. Types
// that are not configured are not failing.
TEST(ItemConfig, AnyEntryOfATypeMakesItFailing) {
    const ItemConfig config = Config({Item(Shark, 3, false), nullptr, Item(Shark, 3, true), Item(Ship, 3, false)});
    EXPECT_TRUE(config.IsFailedItem(Shark));
    EXPECT_FALSE(config.IsFailedItem(Ship));
    EXPECT_FALSE(config.IsFailedItem(eMergeItemType::Dynamite));
    EXPECT_FALSE(ItemConfig{}.IsFailedItem(Shark));
}

// Grades count from 0, so an item with 5 grades has 4 as its last.
struct MaxGradeCase {
    const char* name;
    eMergeItemType type;
    uint8_t grade;
    uint8_t maxGrade;
    bool expected;
};

// The braces widen uint8_t to int; streamed as it is, a grade would print as a character.
void PrintTo(const MaxGradeCase& c, std::ostream* os) {
    *os << c.name << ": grade " << int{c.grade} << ", max grade " << int{c.maxGrade}
        << (c.expected ? " -> max" : " -> not max");
}

class ItemConfigIsMaxGrade : public testing::TestWithParam<MaxGradeCase> {
protected:
    // Ship has 5 grades; the first Shark entry has none, so the second (3 grades) is the one that counts.
    ItemConfig config =
        Config({nullptr, Item(Ship, 5), Item(Shark, 0), Item(Shark, 3), Item(eMergeItemType::Dynamite, 0)});
};

// The threshold is min(last grade, maxGrade), and reaching or passing it counts. For Ship with 5
// grades and a maxGrade of 5 it is min(4, 5) = 4, so grade 3 is below the top, while 4 and 7 are
// at it. Both overloads must agree.
TEST_P(ItemConfigIsMaxGrade, IsTheSmallerOfTheLastGradeAndMaxGrade) {
    const MaxGradeCase& c = GetParam();
    EXPECT_EQ(config.IsMaxGrade(c.type, c.grade, c.maxGrade), c.expected);
    EXPECT_EQ(config.IsMaxGrade(LayoutData(c.type, c.grade, c.maxGrade)), c.expected);
}

// A maxGrade of 0 gives Ship the threshold min(4, 0) = 0, so even grade 0 is at the top. Shark is
// judged by its second entry, whose last grade is 2. A type without grades has no last grade and
// is never at the top, even with grade 9 against a maxGrade of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemConfigIsMaxGrade,
    testing::Values(MaxGradeCase{"BelowTop", Ship, 3, 5, false}, MaxGradeCase{"LastGrade", Ship, 4, 5, true},
                    MaxGradeCase{"PastLastGrade", Ship, 7, 9, true}, MaxGradeCase{"AtMaxGrade", Ship, 2, 2, true},
                    MaxGradeCase{"MaxGradeZeroTopsEverything", Ship, 0, 0, true},
                    MaxGradeCase{"EmptyEntrySkipped", Shark, 1, 5, false},
                    MaxGradeCase{"SecondEntryLastGrade", Shark, 2, 5, true},
                    MaxGradeCase{"TypeWithoutGradesNeverTop", eMergeItemType::Dynamite, 9, 0, false},
                    MaxGradeCase{"UnconfiguredNeverTop", eMergeItemType::Helicopter, 9, 0, false}),
    configtest::CaseName());

TEST(ItemConfig, EmptyConfigurationIsNeverAtTopGrade) { EXPECT_FALSE(ItemConfig{}.IsMaxGrade(Ship, 200, 0)); }

// emptied sets the empty flag on the original before it is cloned; clonedMaxGrade is the larger of
// grade and maxGrade.
struct CloneCase {
    const char* name;
    uint8_t grade;
    uint8_t maxGrade;
    bool emptied;
    uint8_t clonedMaxGrade;
};

void PrintTo(const CloneCase& c, std::ostream* os) {
    *os << c.name << ": grade " << int{c.grade} << ", max grade " << int{c.maxGrade};
}

class LayoutDataClone : public testing::TestWithParam<CloneCase> {};

// A clone never has a maxGrade below its own grade: grade 3 with maxGrade 1 is cloned with 3,
// while grade 1 with maxGrade 4 keeps 4. The empty flag is not carried over.
TEST_P(LayoutDataClone, KeepsTypeAndGradeRaisesMaxGradeAndIsNotEmpty) {
    const CloneCase& c = GetParam();
    LayoutData original(Ship, c.grade, c.maxGrade);
    if (c.emptied) original.SetEmptyFlag();
    const LayoutData copy = original.Clone();
    EXPECT_EQ(copy.targetItem, Ship);
    EXPECT_EQ(copy.grade, c.grade);
    EXPECT_EQ(copy.maxGrade, c.clonedMaxGrade);
    EXPECT_FALSE(copy.IsEmpty());
    // Cloning must leave the original's flag alone.
    EXPECT_EQ(original.IsEmpty(), c.emptied);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutDataClone,
                         testing::Values(CloneCase{"GradeAboveMax", 3, 1, false, 3},
                                         CloneCase{"GradeBelowMax", 1, 4, false, 4},
                                         CloneCase{"EmptiedValue", 2, 2, true, 2}),
                         configtest::CaseName());

TEST(LayoutData, StartsNotEmptyAndTheFlagCanBeSetBothWays) {
    LayoutData data(Ship, 0, 3);
    EXPECT_FALSE(data.IsEmpty());
    // SetEmptyFlag can only set the flag; clearing it takes SetIsEmpty(false).
    data.SetEmptyFlag();
    EXPECT_TRUE(data.IsEmpty());
    data.SetIsEmpty(false);
    EXPECT_FALSE(data.IsEmpty());
}

TEST(ItemConfigJson, ReadsEveryFieldAndNullEntries) {
    const ItemConfig config = ItemConfig::FromText(R"({
      "fileVersion": 7,
      "configs": [
        null,
        {"dataName": "Saw", "itemType": "BindSaw", "isFailedItem": true, "failedMinGrade": 1, "scale4X4": 0.5,
         "gradeData": [{"sprite": "🔪", "specificLogic": "BindTape", "targetMaterial": {"name": "BalloonKnife", "mainTexture": "🔪"}},
                       {}]}
      ]})");
    EXPECT_EQ(config.fileVersion, 7);
    ASSERT_EQ(config.configs.size(), 2u);
    // A null entry keeps its place, so positions in configs match those in the file, and the
    // lookups have to skip it.
    EXPECT_EQ(config.configs[0], nullptr);
    const ItemData& saw = *config.configs[1];
    EXPECT_EQ(saw.dataName, "Saw");
    EXPECT_EQ(saw.itemType, eMergeItemType::BindSaw);
    EXPECT_TRUE(saw.isFailedItem);
    EXPECT_EQ(saw.failedMinGrade, 1);
    EXPECT_FLOAT_EQ(saw.scale4X4, 0.5f);
    ASSERT_EQ(saw.gradeData.size(), 2u);
    ASSERT_NE(saw.gradeData[0].sprite, nullptr);
    EXPECT_EQ(saw.gradeData[0].sprite->kind, engine::eSpriteKind::Emoji);
    EXPECT_EQ(saw.gradeData[0].sprite->glyph, "🔪");
    EXPECT_EQ(saw.gradeData[0].specificLogic, eLinkLogicType::BindTape);
    ASSERT_NE(saw.gradeData[0].targetMaterial, nullptr);
    EXPECT_EQ(saw.gradeData[0].targetMaterial->name, "BalloonKnife");
    EXPECT_EQ(saw.gradeData[0].targetMaterial->mainTexture->glyph, "🔪");
    // The second grade is an empty object, so these are the defaults of omitted fields: no
    // picture, no material and DontUse as the logic.
    EXPECT_EQ(saw.gradeData[1].sprite, nullptr);
    EXPECT_EQ(saw.gradeData[1].specificLogic, eLinkLogicType::DontUse);
    EXPECT_EQ(saw.gradeData[1].targetMaterial, nullptr);
}

// The location has two forms: line and column, counted from 1, when the text itself cannot be
// read, and a JSON pointer when the text is readable but a value is wrong. An empty pointer means
// the document as a whole.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* location;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name << " at " << c.location; }

class ItemConfigMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(ItemConfigMalformed, NamesWhereTheFaultIs) {
    try {
        ItemConfig::FromText(GetParam().text);
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "accepted a malformed configuration";
    } catch (const config::JsonFormatError& e) {
        EXPECT_EQ(e.Location(), GetParam().location) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ItemConfigMalformed,
    testing::Values(
        MalformedCase{"NotJson", "{\n  \"configs\": [\n    {\"itemType\": \"Ship\",,}\n  ]\n}", "line 3, column 25"},
        MalformedCase{"Empty", "", "line 1, column 1"}, MalformedCase{"TopLevelArray", "[]", ""},
        MalformedCase{"NoConfigs", "{\"fileVersion\": 1}", "/configs"},
        MalformedCase{"UnknownType", R"({"configs": [{"itemType": "Ship"}, {"itemType": "Sharc"}]})",
                      "/configs/1/itemType"},
        MalformedCase{"MissingType", R"({"configs": [{"dataName": "x"}]})", "/configs/0/itemType"},
        MalformedCase{"GradesNotAnArray", R"({"configs": [{"itemType": "Ship", "gradeData": {}}]})",
                      "/configs/0/gradeData"},
        MalformedCase{"NullGrade", R"({"configs": [{"itemType": "Ship", "gradeData": [{}, null]}]})",
                      "/configs/0/gradeData/1"},
        MalformedCase{"UnknownLogic",
                      R"({"configs": [{"itemType": "Ship", "gradeData": [{"specificLogic": "BindGlue"}]}]})",
                      "/configs/0/gradeData/0/specificLogic"},
        MalformedCase{"FailedMinGradeTooBig", R"({"configs": [{"itemType": "Ship", "failedMinGrade": 256}]})",
                      "/configs/0/failedMinGrade"},
        MalformedCase{"FailedMinGradeNegative", R"({"configs": [{"itemType": "Ship", "failedMinGrade": -1}]})",
                      "/configs/0/failedMinGrade"},
        MalformedCase{"FlagNotBool", R"({"configs": [{"itemType": "Ship", "isFailedItem": "yes"}]})",
                      "/configs/0/isFailedItem"},
        MalformedCase{"MisspeltField", R"({"configs": [{"itemType": "Ship", "isFailedItme": true}]})",
                      "/configs/0/isFailedItme"},
        MalformedCase{"MaterialNotAnObject",
                      R"({"configs": [{"itemType": "Ship", "gradeData": [{"targetMaterial": "🛶"}]}]})",
                      "/configs/0/gradeData/0/targetMaterial"},
        MalformedCase{"VersionNotInteger", R"({"fileVersion": 1.5, "configs": []})", "/fileVersion"},
        MalformedCase{"BadUtf8", "{\"configs\": [{\"itemType\": \"Ship\", \"dataName\": \"\xC3\"}]}",
                      "line 1, column 49"},
        MalformedCase{"NumberTooLargeForADouble", "{\"configs\": [],\n \"fileVersion\": 1e400}", "line 2, column 17"},
        MalformedCase{"NestedTooDeep",
                      "{\"configs\": "
                      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]"
                      "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                      "line 1, column 76"}),
    configtest::CaseName());

// Creates the folders first, since a fresh temporary directory has no InGame. The stream is a
// temporary that closes at the end of the statement, so the file is complete before anything loads
// it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Null is the answer for a missing file only; the malformed file in the next test gives an object.
TEST(ItemConfigResource, MissingAssetIsNullWithoutLogging) {
    testkit::TempDir assets;
    testkit::Harness h(engine::WorldOptions{.assetRoot = assets.Path()});
    EXPECT_EQ(h.World().GetResources().Load<ItemConfig>("InGame/ItemConfig"), nullptr);
    EXPECT_TRUE(h.Log().Lines().empty());
}

TEST(ItemConfigResource, MalformedAssetIsLoggedOnceAndAnswersAsEmpty) {
    testkit::TempDir assets;
    WriteFile(assets.Path() / "InGame/ItemConfig.json",
              R"({"configs": [{"itemType": "Ship"}, {"itemType": "Sharc"}]})");
    testkit::Harness h(engine::WorldOptions{.assetRoot = assets.Path()});
    h.ExpectError("[ItemConfig] InGame/ItemConfig");
    const auto config = h.World().GetResources().Load<ItemConfig>("InGame/ItemConfig");
    ASSERT_NE(config, nullptr);
    // One bad entry discards the whole file: the valid Ship entry before it is gone too. Code that
    // only checks for null carries on with a configuration that knows no types.
    EXPECT_TRUE(config->configs.empty());
    EXPECT_EQ(config->GetDataFromItemType(Ship), nullptr);
    EXPECT_FALSE(config->IsFailedItem(Ship));
    ASSERT_EQ(h.Log().Lines().size(), 1u);
    const engine::LogLine& line = h.Log().Lines()[0];
    EXPECT_EQ(line.channel, engine::eLogChannel::Error);
    // The message has to give both the full file path and the place inside the file, so that the
    // faulty entry can be found from the log alone.
    EXPECT_NE(line.text.find((assets.Path() / "InGame/ItemConfig.json").string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("/configs/1/itemType"), std::string::npos) << line.text;
    // Cached: a second load neither parses nor logs again.
    h.World().GetResources().Load<ItemConfig>("InGame/ItemConfig");
    EXPECT_EQ(h.Log().Lines().size(), 1u);
}

// The game's own asset: every type once, with pictures that the balloon shows too.
class GameItemConfig : public testing::Test {
protected:
    // This is done here and not in a constructor because the ASSERT macros need a function that
    // returns void. A fatal failure here keeps the test body from running, so the tests can use
    // config without checking it.
    void SetUp() override {
        _harness = std::make_unique<testkit::Harness>(
            engine::WorldOptions{.assetRoot = testkit::SourceDir() / "content/assets"});
        config = _harness->World().GetResources().Load<ItemConfig>("InGame/ItemConfig");
        ASSERT_NE(config, nullptr);
        // The first line is read only when the assertion fails, which means there is one.
        ASSERT_TRUE(_harness->Log().Lines().empty()) << _harness->Log().Lines()[0].text;
    }
    std::unique_ptr<testkit::Harness> _harness;
    std::shared_ptr<ItemConfig> config;
};

TEST_F(GameItemConfig, ConfiguresAllSixteenTypesOnce) {
    std::set<eMergeItemType> seen;
    for (const auto& entry : config->configs) {
        ASSERT_NE(entry, nullptr);
        // insert reports false for a type already seen, which exposes a duplicate entry.
        EXPECT_TRUE(seen.insert(entry->itemType).second) << config::MergeItemTypeName(entry->itemType) << " twice";
    }
    EXPECT_EQ(seen.size(), 16u);
    // Without this check, Undefined could stand in for a missing type and the count would still be
    // 16.
    EXPECT_FALSE(seen.count(eMergeItemType::Undefined));
}

TEST_F(GameItemConfig, EveryGradeHasAPictureAndABalloonShowingIt) {
    for (const auto& entry : config->configs) {
        // A merge needs a higher grade to lead to, so a type with a single grade could not merge.
        EXPECT_GE(entry->gradeData.size(), 2u) << config::MergeItemTypeName(entry->itemType) << " cannot merge";
        std::set<std::string> glyphs;
        for (const ItemLinkData& grade : entry->gradeData) {
            ASSERT_NE(grade.sprite, nullptr);
            ASSERT_NE(grade.targetMaterial, nullptr);
            ASSERT_NE(grade.targetMaterial->mainTexture, nullptr);
            EXPECT_EQ(grade.targetMaterial->mainTexture->glyph, grade.sprite->glyph);
            // The set is made anew for each entry: two grades of one type must differ, while
            // different types may share a picture.
            EXPECT_TRUE(glyphs.insert(grade.sprite->glyph).second) << "two grades look alike";
        }
    }
}

TEST_F(GameItemConfig, DangerousTypesFailFromAGradeTheyHave) {
    // These two types must be marked as failing; the loop below then checks every type that is
    // marked, whichever it is.
    for (eMergeItemType type : {eMergeItemType::Shark, eMergeItemType::Dynamite}) {
        const auto data = config->GetDataFromItemType(type);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->isFailedItem) << config::MergeItemTypeName(type);
    }
    for (const auto& entry : config->configs)
        if (entry->isFailedItem) {
            // failedMinGrade counts from 0 like the grades, so with 3 grades the highest value
            // allowed is 2. A value equal to the count would name a grade that no item has.
            EXPECT_LT(entry->failedMinGrade, entry->gradeData.size()) << entry->dataName;
        }
}

TEST_F(GameItemConfig, BindingToolsShowTheBindingTheyUndo) {
    // Collects the distinct logic values over all grades of a type. The lookup result is
    // dereferenced directly, so each type asked for must be in the asset.
    const auto logicOf = [&](eMergeItemType type) {
        std::set<eLinkLogicType> logic;
        for (const ItemLinkData& grade : config->GetDataFromItemType(type)->gradeData)
            logic.insert(grade.specificLogic);
        return logic;
    };
    // For the tools it is enough that one of their grades shows the binding.
    EXPECT_TRUE(logicOf(eMergeItemType::BindScissors).count(eLinkLogicType::BindTape));
    EXPECT_TRUE(logicOf(eMergeItemType::BindSaw).count(eLinkLogicType::BindRope));
    EXPECT_TRUE(logicOf(eMergeItemType::BindStone).count(eLinkLogicType::BindChain));
    // Here the whole set is compared, so a single grade with any binding would fail the type.
    for (eMergeItemType type : {eMergeItemType::Ship, eMergeItemType::Shark, eMergeItemType::PolarCoat})
        EXPECT_EQ(logicOf(type), std::set<eLinkLogicType>{eLinkLogicType::DontUse});
}

}  // namespace
