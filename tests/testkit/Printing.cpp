/*
 * Turns text into quoted, escaped one-line form for test names and messages. One template does the
 * work for bytes and for UTF-16 units, and the overloads differ in the escape format they hand it.
 */
#include "tests/testkit/Printing.h"

#include <fmt/format.h>

namespace testkit {

namespace {

template <class Unit>
std::string QuotedUnits(std::basic_string_view<Unit> text, const char* wideFormat) {
    std::string out = "\"";
    for (const Unit unit : text) {
        // Going through the unsigned type first stops sign extension: where char is signed, byte
        // 0xE9 would otherwise become 0xFFFFFFE9 instead of 0xE9.
        const auto code = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
        if (code == '\n') {
            out += "\\n";
        } else if (code == '\t') {
            out += "\\t";
        } else if (code == '\r') {
            out += "\\r";
        } else if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else {
            out += fmt::format(fmt::runtime(code > 0xFF ? "\\u{:04X}" : wideFormat), code);
        }
    }
    return out + "\"";
}

}  // namespace

std::string Quoted(std::string_view text) { return QuotedUnits(text, "\\x{:02X}"); }

std::string Quoted(std::u16string_view text) { return QuotedUnits(text, "\\u{:04X}"); }

std::string Quoted(const std::vector<std::string>& texts) {
    std::string out = "{";
    for (size_t i = 0; i < texts.size(); ++i) out += (i ? " " : "") + Quoted(texts[i]);
    return out + "}";
}

}  // namespace testkit
