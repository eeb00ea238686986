/*
 * Classifies single code points as white space and builds the whole-text test and the trimming on
 * that.
 */
#include "common/UnicodeWhiteSpace.h"

#include <algorithm>

namespace unicode {

bool IsWhiteSpace(char32_t c) {
    // The White_Space property of the Unicode character database.
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Testing UTF-16 units one by one is enough: the listed characters all fit in one unit, and no
// surrogate is among them.
bool IsWhiteSpaceOnly(std::u16string_view text) { return std::all_of(text.begin(), text.end(), IsWhiteSpace); }

// The result is a view into the caller's text and lives no longer than it. Text of white space
// only gives an empty view.
std::u16string_view TrimWhiteSpace(std::u16string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace unicode
