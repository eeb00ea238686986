/*
 * Checks the conversions between UTF-8 and UTF-16 and the trimming of Unicode white space against
 * tables of exact inputs and outputs. The two directions treat bad input differently: decoding
 * UTF-8 throws an error that carries a byte offset, while encoding from UTF-16 puts a replacement
 * character in place of a lone surrogate and goes on. The functions are called directly, so no
 * files or shared state are involved.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/UnicodeWhiteSpace.h"
#include "config/Utf16Text.h"
#include "tests/config/ConfigTestData.h"
#include "tests/testkit/Printing.h"

using namespace config;

namespace {

// Both fields hold the same valid text, as the test converts it in each direction.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.utf8); }

class Utf8RoundTrip : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, ConvertsBothWaysWithoutLoss) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(Utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

// C3 A9 carries the bits 3 and 0x29, and 3 * 64 + 0x29 is U+00E9. The largest code point,
// U+10FFFF, leaves 0xFFFFF after 0x10000 is taken off; both ten-bit halves are then 0x3FF, which
// gives DBFF and DFFF.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8RoundTrip,
    testing::Values(
        Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "A1\tB2\r\n", u"A1\tB2\r\n"},
        Utf8Case{"TwoBytes", "\xC3\xA9", u"\u00E9"},
        Utf8Case{"IdeographicSpace",
                 "A\xE3\x80\x80"
                 "2",
                 u"A\u30002"},
        // An emoji outside the basic plane is two code units: a cell's first character is its first half.
        Utf8Case{"EmojiIsASurrogatePair", "\xF0\x9F\xA6\x88", std::u16string{char16_t(0xD83E), char16_t(0xDD88)}},
        Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}}),
    configtest::CaseName());

// The offset is that of the first byte of the bad sequence, counted from zero, and not of the byte
// at which decoding gave up.
struct BadUtf8Case {
    const char* name;
    std::string bytes;
    size_t offset;
};

void PrintTo(const BadUtf8Case& c, std::ostream* os) {
    *os << c.name << ": " << testkit::Quoted(c.bytes) << " at byte " << c.offset;
}

class MalformedUtf8 : public testing::TestWithParam<BadUtf8Case> {};

TEST_P(MalformedUtf8, IsRefusedAtTheByteWhereTheBadSequenceStarts) {
    try {
        Utf8ToUtf16(GetParam().bytes);
        // Reached when nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "accepted malformed UTF-8";
    } catch (const Utf8DecodeError& e) {
        EXPECT_EQ(e.Offset(), GetParam().offset);
    }
}

// C0 AF and E0 80 AF both spell the slash 0x2F in more bytes than it needs. ED A0 80 would be the
// surrogate D800, and F4 90 80 80 would be 0x110000, just past the end. In CutOffAtEnd the lead
// byte E3 is at 2, and that is reported although the text ends at 4.
INSTANTIATE_TEST_SUITE_P(Bytes, MalformedUtf8,
                         testing::Values(BadUtf8Case{"StrayContinuation", "ab\x80", 2},
                                         BadUtf8Case{"OverlongSlash", "x\xC0\xAF", 1},
                                         BadUtf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", 0},
                                         BadUtf8Case{"EncodedSurrogate", "A\xED\xA0\x80", 1},
                                         BadUtf8Case{"PastLargestCodePoint", "\xF4\x90\x80\x80", 0},
                                         BadUtf8Case{"CutOffAtEnd", "A1\xE3\x80", 2},
                                         BadUtf8Case{"CutOffByAscii",
                                                     "\xE3"
                                                     "A",
                                                     0},
                                         BadUtf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", 0}),
                         configtest::CaseName());

// The two halves would form a valid pair if they were adjacent; the 1 between them makes each of
// them lone. The expected literal is split because the digit 1 would otherwise be read as part of
// the hex escape before it.
TEST(Utf16ToUtf8, LoneSurrogatesBecomeTheReplacementCharacter) {
    const std::u16string text{u'A', char16_t(0xD83E), u'1', char16_t(0xDD88)};
    EXPECT_EQ(Utf16ToUtf8(text),
              "A\xEF\xBF\xBD"
              "1\xEF\xBF\xBD");
}

struct TrimCase {
    const char* name;
    std::u16string text;
    std::u16string trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.text); }

class UnicodeTrim : public testing::TestWithParam<TrimCase> {};

// Ties the two functions together: a text is white space only exactly when trimming leaves
// nothing. That makes the empty text count as white space only.
TEST_P(UnicodeTrim, StripsUnicodeWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(unicode::TrimWhiteSpace(GetParam().text), GetParam().trimmed);
    EXPECT_EQ(unicode::IsWhiteSpaceOnly(GetParam().text), GetParam().trimmed.empty());
}

// The cases mix ASCII blanks, line ends, the no-break space, wider spaces and the line separator
// U+2028, so a trim that knows ASCII alone fails here.
INSTANTIATE_TEST_SUITE_P(Texts, UnicodeTrim,
                         testing::Values(TrimCase{"Empty", u"", u""}, TrimCase{"AsciiSpaces", u"  B1 ", u"B1"},
                                         TrimCase{"IdeographicSpace", u"\u3000A2\u3000", u"A2"},
                                         TrimCase{"LineEnds", u"\r\nA2\r\n", u"A2"},
                                         TrimCase{"NoBreakSpace", u"\u00A0A\u00A0", u"A"},
                                         TrimCase{"OtherSpaces", u"\u2003\u205F\u1680A\u2028\u0085", u"A"},
                                         TrimCase{"InnerSpaceKept", u" A \u3000 2 ", u"A \u3000 2"},
                                         TrimCase{"OnlyWhiteSpace", u"\t\u3000 \r\n", u""},
                                         // A zero-width space is not white space in Unicode.
                                         TrimCase{"ZeroWidthSpaceKept", u"\u200BA", u"\u200BA"}),
                         configtest::CaseName());

}  // namespace
