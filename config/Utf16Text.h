#pragma once
// Texts of the stage format count characters as UTF-16 code units, while files hold UTF-8. These convert
// between the two.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace config {

// Raised for bytes that are not well-formed UTF-8; Offset() is the byte where the bad sequence starts.
class Utf8DecodeError : public std::runtime_error {
public:
    explicit Utf8DecodeError(size_t offset);
    size_t Offset() const { return _offset; }

private:
    size_t _offset;
};

// Well-formed UTF-8 only: overlong forms, encoded surrogates, values past U+10FFFF and cut-off sequences
// raise Utf8DecodeError.
std::u16string Utf8ToUtf16(std::string_view utf8);

// A lone surrogate (a half of a pair, as a cell's first character can be) becomes U+FFFD, so the result is
// always valid UTF-8.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Appends one code point (at most U+10FFFF, not a surrogate) as one or two UTF-16 code units.
void AppendUtf16(std::u16string& out, char32_t codePoint);

}  // namespace config
