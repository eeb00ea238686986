#pragma once
// White space as Unicode defines it (the ideographic space U+3000 included), for trimming and empty-text
// tests of designer-written text.
#include <string_view>

namespace unicode {

bool IsWhiteSpace(char32_t c);
// True for the empty text too.
bool IsWhiteSpaceOnly(std::u16string_view text);
std::u16string_view TrimWhiteSpace(std::u16string_view text);

}  // namespace unicode
