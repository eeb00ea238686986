#pragma once
// White space as Unicode defines it (the ideographic space U+3000 included), for the trimming and the
// empty-cell tests of the stage text format.
#include <string_view>

namespace config {

bool IsUnicodeWhiteSpace(char16_t c);
// True for the empty text too.
bool IsUnicodeWhiteSpaceOnly(std::u16string_view text);
std::u16string_view TrimUnicodeWhiteSpace(std::u16string_view text);

}  // namespace config
