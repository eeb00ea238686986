/*
 * Checks that broken JSON text ends in a JsonTextError with line, column and a readable message,
 * and that some unusual but valid texts are accepted. The broken texts sit in a table together
 * with the place and the words their error must give.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/JsonText.h"

namespace {

// Line and column count from 1, and the message need only be part of the real one. In the first
// case x is the seventh character of the second line.
struct BadText {
    std::string text;
    size_t line;
    size_t column;
    std::string message;
};

}  // namespace

TEST(JsonText, EveryKindOfBadTextIsOneLocatedError) {
    for (const BadText& c : {
             BadText{"{\"a\": 1,\n \"b\": x}", 2, 7, "invalid literal"},
             BadText{"{\"speed\": 1e400}", 1, 11, "number overflow parsing '1e400'"},
             BadText{"[1,\n-2e999]", 2, 1, "number overflow"},
             BadText{"{\"name\": \"\xFF\"}", 1, 11, "invalid string"},
             BadText{"{\"name\": \"\\ud800\"}", 1, 17, "surrogate"},
             BadText{std::string(65, '[') + std::string(65, ']'), 1, 65, "nested more than 64 levels deep"},
             BadText{"{} {}", 1, 4, "expected end of input"},
             BadText{"", 1, 1, "unexpected end of input"},
         }) {
        try {
            engine::ParseJsonText(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const engine::JsonTextError& e) {
            EXPECT_EQ(e.Location(), "line " + std::to_string(c.line) + ", column " + std::to_string(c.column))
                << c.text << " -> " << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
            // That tag marks the JSON library's own wording, which must not reach the reader.
            EXPECT_EQ(e.Message().find("json.exception"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonText, AcceptsWhatEditorsWrite) {
    // The text opens with a UTF-8 byte order mark and ends with a Windows line break.
    EXPECT_EQ(engine::ParseJsonText("\xEF\xBB\xBF{\"a\": 1}\r\n")["a"], 1);
    // Exactly 64 levels still pass; the table above has the 65th bracket refused at column 65.
    EXPECT_EQ(engine::ParseJsonText(std::string(64, '[') + std::string(64, ']')).size(), 1u);
    EXPECT_EQ(engine::ParseJsonText("[\"[{\\\"\"]")[0], "[{\"") << "brackets inside strings do not nest";
    // Keys sorted by name would put "a" first.
    EXPECT_EQ(engine::ParseOrderedJsonText("{\"b\":1,\"a\":2}").begin().key(), "b");
}
