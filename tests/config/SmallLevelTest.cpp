/*
 * Checks how SmallLevel turns its two texts, the layout and the rescue targets, into a grid and a
 * list of fields, and how it converts and validates them. The results are built from the text,
 * kept between reads and dropped when a setter or a conversion changes that text, so several tests
 * read a result first and change the text afterwards. The two texts follow different rules: layout
 * cells keep their white space, while target fields are trimmed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "config/SmallLevel.h"
#include "engine/Log.h"
#include "tests/config/ConfigTestData.h"
#include "tests/testkit/Printing.h"

namespace {

using Grid = SmallLevel::Grid;

struct LayoutCase {
    const char* name;
    std::u16string text;
    Grid grid;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.text); }

class SmallLevelLayout : public testing::TestWithParam<LayoutCase> {};

// The longest line sets the width, and shorter lines are filled up on the right. A filled cell
// holds one space, while an empty field that is really in the text stays an empty string, so the
// two can be told apart.
TEST_P(SmallLevelLayout, SplitsLinesAndTabsIntoAPaddedGrid) {
    SmallLevel stage;
    stage.SetSeparatedText(GetParam().text);
    EXPECT_EQ(stage.Layout(), GetParam().grid);
}

// In the second case the line with A2 has two fields, an empty one and A2, and gets one filled
// cell to reach three columns. A final line feed starts another line, whose single field is empty.
// Carriage returns are not removed, so they end up in the last field of their line.
INSTANTIATE_TEST_SUITE_P(
    Texts, SmallLevelLayout,
    testing::Values(LayoutCase{"EmptyTextIsOneEmptyCell", u"", {{u""}}},
                    LayoutCase{"ExampleWithShortLinePadded",
                               u"A1\tA1\tB2\n\tA2\nB1\t\tC3",
                               {{u"A1", u"A1", u"B2"}, {u"", u"A2", u" "}, {u"B1", u"", u"C3"}}},
                    LayoutCase{"FinalLineFeedAddsAnEmptyRow", u"A1\tB1\n", {{u"A1", u"B1"}, {u"", u" "}}},
                    LayoutCase{"CarriageReturnsStayInTheLastCell",
                               u"A1\tB2\r\n\t\r\nC1\r",
                               {{u"A1", u"B2\r"}, {u"", u"\r"}, {u"C1\r", u" "}}},
                    LayoutCase{
                        "TwoLinesByFourColumns", u"A1\n\t\t\tB1", {{u"A1", u" ", u" ", u" "}, {u"", u"", u"", u"B1"}}},
                    LayoutCase{"EmptyLinesAreRows", u"\n\nA1", {{u""}, {u""}, {u"A1"}}},
                    LayoutCase{"SpacesAreNotSeparators", u"A1 A2\t \u3000B1 ", {{u"A1 A2", u" \u3000B1 "}}}),
    configtest::CaseName());

struct TargetCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> fields;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.text); }

class SmallLevelTargets : public testing::TestWithParam<TargetCase> {};

// Trimming takes place after the split, so a field of white space alone becomes empty but keeps
// its position. An empty text therefore gives one empty field, not an empty list.
TEST_P(SmallLevelTargets, SplitsAtTabsAndTrimsEachField) {
    SmallLevel stage;
    stage.SetTargetItemText(GetParam().text);
    EXPECT_EQ(stage.RescueTargetItems(), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SmallLevelTargets,
    testing::Values(TargetCase{"EmptyFieldKept", u"A2\t\t B1 ", {u"A2", u"", u"B1"}},
                    TargetCase{"EmptyText", u"", {u""}},
                    TargetCase{"WideSpaceAndLineEndsTrimmed", u"\u3000C3\u3000\tA2\r\n", {u"C3", u"A2"}},
                    // The whole text is one list: line feeds are not separators, only trimmed at the ends.
                    TargetCase{"LineFeedInsideAFieldStays", u"A1\nB1", {u"A1\nB1"}},
                    TargetCase{"InnerSpaceStays", u"A 2", {u"A 2"}}),
    configtest::CaseName());

// Compares addresses, not contents: a second read must return the same object, so a reference
// stays good while the text is unchanged.
TEST(SmallLevel, ResultsAreBuiltOnceAndKept) {
    SmallLevel stage;
    stage.SetSeparatedText(u"A1\tB1").SetTargetItemText(u"A2");
    const Grid* grid = &stage.Layout();
    const auto* targets = &stage.RescueTargetItems();
    EXPECT_EQ(&stage.Layout(), grid);
    EXPECT_EQ(&stage.RescueTargetItems(), targets);
}

// A setter after the grid was built must not leave the stage answering the old text.
TEST(SmallLevel, SettersDropTheResultBuiltFromTheOldText) {
    SmallLevel stage;
    stage.SetSeparatedText(u"A1").SetTargetItemText(u"A1");
    // These reads are needed to build the results from the old text. Without them the checks after
    // the second pair of setters would pass even if the setters dropped nothing.
    ASSERT_EQ(stage.Layout(), (Grid{{u"A1"}}));
    ASSERT_EQ(stage.RescueTargetItems(), std::vector<std::u16string>{u"A1"});
    stage.SetSeparatedText(u"B1\tB2").SetTargetItemText(u"B2\tB1");
    EXPECT_EQ(stage.Layout(), (Grid{{u"B1", u"B2"}}));
    EXPECT_EQ(stage.RescueTargetItems(), (std::vector<std::u16string>{u"B2", u"B1"}));
}

struct SpaceToTabCase {
    const char* name;
    std::u16string text;
    std::u16string converted;
};

void PrintTo(const SpaceToTabCase& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.text); }

class SmallLevelSpaceToTab : public testing::TestWithParam<SpaceToTabCase> {};

TEST_P(SmallLevelSpaceToTab, TurnsAsciiSpacesIntoTabsAndRebuildsOnlyThatResult) {
    const SpaceToTabCase& c = GetParam();
    SmallLevel stage;
    stage.SetSeparatedText(c.text).SetTargetItemText(c.text);
    // Copies, not references, because the conversion below makes the stage build its grid again.
    const Grid before = stage.Layout();
    const std::vector<std::u16string> targetsBefore = stage.RescueTargetItems();

    stage.SpaceToTabSeparatedText();
    EXPECT_EQ(stage.LayoutText(), c.converted);
    // A stage that was given the converted text directly serves as the reference, so the test does
    // not repeat the splitting rules.
    SmallLevel fresh;
    fresh.SetSeparatedText(c.converted).SetTargetItemText(c.converted);
    EXPECT_EQ(stage.Layout(), fresh.Layout());
    EXPECT_EQ(stage.RescueTargetItems(), targetsBefore) << "the target list belongs to the other text";

    stage.SpaceToTabRescueTargetText();
    EXPECT_EQ(stage.TargetItemText(), c.converted);
    EXPECT_EQ(stage.RescueTargetItems(), fresh.RescueTargetItems());
    // Without an ASCII space in the text the conversion must leave the grid as it was.
    if (c.text == c.converted) {
        EXPECT_EQ(stage.Layout(), before);
    }
}

// Each space becomes its own tab, so the two spaces before B1 produce an empty cell between A2 and
// B1. Wide spaces and line feeds are left alone.
INSTANTIATE_TEST_SUITE_P(Texts, SmallLevelSpaceToTab,
                         testing::Values(SpaceToTabCase{"Spaces", u"A1 A2  B1\nC1 ", u"A1\tA2\t\tB1\nC1\t"},
                                         SpaceToTabCase{"WideSpaceStays", u"A1\u3000A2", u"A1\u3000A2"},
                                         SpaceToTabCase{"Empty", u"", u""},
                                         SpaceToTabCase{"NoSpace", u"A1\tA2", u"A1\tA2"}),
                         configtest::CaseName());

struct ValidationCase {
    const char* name;
    std::u16string targets;
    int largeLv;
    int smallLv;
    std::string line;  // empty: nothing logged
};

void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.targets); }

class SmallLevelValidation : public testing::TestWithParam<ValidationCase> {};

TEST_P(SmallLevelValidation, BothChecksReportTheTargetText) {
    const ValidationCase& c = GetParam();
    SmallLevel stage;
    // The layout text contains spaces and a line feed on purpose. The clean case must still log
    // nothing, which shows that neither check looks at the layout.
    stage.SetTargetItemText(c.targets).SetSeparatedText(u"A1 with spaces\n");
    engine::Log log;
    log.EnableCapture(true);
    // Both checks return true when nothing is wrong and false after logging, and each logs its own
    // copy of the line, hence two equal lines below.
    EXPECT_EQ(stage.ValidationSeparatedText(log, c.largeLv, c.smallLv), c.line.empty());
    EXPECT_EQ(stage.ValidationRescueTargetText(log, c.largeLv, c.smallLv), c.line.empty());
    if (c.line.empty()) {
        EXPECT_TRUE(log.Lines().empty());
    } else {
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[0].text, c.line);
        EXPECT_EQ(log.Lines()[1].text, c.line);
    }
}

// Level and stage are each raised by one before they are written: 4 and 0 give [51], and 1 and 12
// give [213]. Tabs and line ends do not count as spaces, so the clean text may end in a carriage
// return and a line feed.
INSTANTIATE_TEST_SUITE_P(
    Texts, SmallLevelValidation,
    testing::Values(ValidationCase{"Empty", u"", 0, 0, "[11] TargetItemText is null or empty."},
                    ValidationCase{"Space", u"A1 B1", 0, 2, "[13] TargetItemText has space or wide-space."},
                    ValidationCase{"WideSpace", u"A1\u3000", 4, 0, "[51] TargetItemText has space or wide-space."},
                    // The two numbers are written one after the other.
                    ValidationCase{"NumbersRunTogether", u"", 1, 12, "[213] TargetItemText is null or empty."},
                    ValidationCase{"Clean", u"A1\tB1\r\n", 0, 0, ""}),
    configtest::CaseName());

}  // namespace
