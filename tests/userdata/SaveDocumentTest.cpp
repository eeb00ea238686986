/*
 * Checks how a save document turns into text and back: string escaping, exact layout, accepted
 * white space, rejected input and typed string entries. The parameterised suite sends each text
 * through the escape function alone and then through a whole document, so writer and parser have
 * to agree. The remaining tests compare the output of Write byte for byte, or look at whether
 * Parse and GetString return a value.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/testkit/Printing.h"
#include "userdata/SaveDocument.h"

using userdata::DocumentValue;
using userdata::EscapeDocumentString;
using userdata::SaveDocument;

namespace {

// The name becomes part of the generated test name, so it must be unique and made of characters
// GoogleTest accepts there. The expected form in written includes the surrounding quotes.
struct EscapeCase {
    const char* name;
    std::string text;
    std::string written;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter when a case fails.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name << ": " << testkit::Quoted(c.text) << " written " << testkit::Quoted(c.written);
}

class DocumentEscaping : public ::testing::TestWithParam<EscapeCase> {};

}  // namespace

TEST_P(DocumentEscaping, WritesEachCharacterAsTheFormatSaysAndReadsItBack) {
    const auto& c = GetParam();
    EXPECT_EQ(EscapeDocumentString(c.text), c.written);
    SaveDocument document;
    // The same text serves as member name and as value, so both paths are escaped and read back;
    // the Empty case thereby also covers an empty name.
    document.members.push_back({c.text, DocumentValue::StringEntry(c.text)});
    const auto read = SaveDocument::Parse(document.Write());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->members.at(0).name, c.text);
    EXPECT_EQ(read->GetString(c.text), c.text);
}

// The expected strings are escaped twice, once for C++ and once for the format: a/b is written as
// the six characters "a\/b". Curly double quotes get a backslash before their raw UTF-8 bytes,
// while other non-ASCII text and the remaining control characters pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Characters, DocumentEscaping,
    ::testing::Values(EscapeCase{"Plain", "abc", "\"abc\""}, EscapeCase{"DoubleQuote", "a\"b", "\"a\\\"b\""},
                      EscapeCase{"Slash", "a/b", "\"a\\/b\""}, EscapeCase{"Backslash", "a\\b", "\"a\\\\b\""},
                      EscapeCase{"CurlyQuotes", "\u201Chi\u201D", "\"\\\u201Chi\\\u201D\""},
                      EscapeCase{"Backspace", "\b", "\"\\b\""}, EscapeCase{"Tab", "\t", "\"\\t\""},
                      EscapeCase{"LineFeed", "\n", "\"\\n\""}, EscapeCase{"FormFeed", "\f", "\"\\f\""},
                      EscapeCase{"CarriageReturn", "\r", "\"\\r\""},
                      EscapeCase{"OtherControlsStayRaw", std::string("\x01\x1F\x7F", 3), "\"\x01\x1F\x7F\""},
                      EscapeCase{"SingleQuoteAndOtherTextStayRaw", "'\u00E9\u2018\U0001F41F",
                                 "\"'\u00E9\u2018\U0001F41F\""},
                      EscapeCase{"Empty", "", "\"\""}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

TEST(SaveDocument, WritesTabsAndLineFeedsWithNoLineFeedAtTheEnd) {
    SaveDocument document;
    document.members.push_back({"json", DocumentValue::StringEntry("{\"a\":1}")});
    // Parsing compact text and writing it again shows that nested values take on the writer's
    // layout, while a number keeps its spelling: -2.5e3 does not become -2500.
    auto carried = SaveDocument::Parse("{\"more\" : {\"list\":[1,-2.5e3,true,null,\"x\"],\"empty\":{}}}");
    ASSERT_TRUE(carried.has_value());
    document.members.push_back(carried->members.at(0));
    EXPECT_EQ(document.Write(),
              "{\n"
              "\t\"json\" : {\n"
              "\t\t\"__type\" : \"string\",\n"
              "\t\t\"value\" : \"{\\\"a\\\":1}\"\n"
              "\t},\n"
              "\t\"more\" : {\n"
              "\t\t\"list\" : [\n"
              "\t\t\t1,\n"
              "\t\t\t-2.5e3,\n"
              "\t\t\ttrue,\n"
              "\t\t\tnull,\n"
              "\t\t\t\"x\"\n"
              "\t\t],\n"
              "\t\t\"empty\" : {\n"
              "\t\t}\n"
              "\t}\n"
              "}");
}

TEST(SaveDocument, WhiteSpaceAroundTheDocumentStillReads) {
    // A document saved again by a text editor gains a final line end; it is the same document.
    for (const char* text : {"{\"a\" : 1}\n", "\r\n\t {\"a\" : 1} \t\r\n"}) {
        // White space outside the braces is accepted but not kept, so both inputs write the same
        // text.
        const auto document = SaveDocument::Parse(text);
        ASSERT_TRUE(document.has_value()) << text;
        EXPECT_EQ(document->Write(), "{\n\t\"a\" : 1\n}");
    }
}

TEST(SaveDocument, RejectsTextThatIsNotADocument) {
    // The brackets balance, so only the nesting depth can make this text invalid.
    const std::string deep =
        std::string(SaveDocument::MaxDepth + 1, '[') + std::string(SaveDocument::MaxDepth + 1, ']');
    for (const std::string& text : {
             std::string(""),
             std::string("{\"a\" : 1} x"),
             std::string("{\"a\" : 1}}"),
             std::string("[]"),
             std::string("\xEF\xBB\xBF{}"),
             std::string("{\"a\" : \"\xC3\x28\"}"),
             std::string("{\"a\" : \"\xC0\xAF\"}"),
             std::string("{\"a\" : \"\xED\xA0\x80\"}"),
             std::string("{\"a\" : \"\x80\"}"),
             std::string("{\"a\" : \"\\x\"}"),
             std::string("{\"a\" : \"\\u0041\"}"),
             std::string("{\"a\" : \"open}"),
             std::string("{\"a\" 1}"),
             std::string("{\"a\" : 01}"),
             std::string("{\"a\" : 1.}"),
             std::string("{\"a\" : tru}"),
             std::string("{\"a\" : 1,}"),
             "{\"a\" : " + deep + "}",
         }) {
        EXPECT_FALSE(SaveDocument::Parse(text).has_value()) << text;
    }
}

TEST(SaveDocument, StringEntryNeedsTheStringTypeTag) {
    // The "ok" entry puts its value before its tag, so member order must not matter. The others
    // each miss one condition: a different tag, a bare string without the wrapping object, and a
    // value that is not a string. The document still parses, and only the lookup yields nothing.
    const auto document = SaveDocument::Parse(
        "{\"ok\" : {\"value\" : \"v\", \"__type\" : \"string\"}, \"int\" : {\"__type\" : \"int\", \"value\" : \"v\"},"
        " \"raw\" : \"v\", \"number\" : {\"__type\" : \"string\", \"value\" : 5}}");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->GetString("ok"), "v");
    for (const char* key : {"int", "raw", "number", "missing"}) EXPECT_FALSE(document->GetString(key)) << key;
}
