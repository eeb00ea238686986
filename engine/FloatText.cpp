#include "engine/FloatText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars)

std::string ShortestFloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

bool ParseFloatText(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    float parsed = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end) return false;
    value = parsed;
    return true;
}

#else

std::string ShortestFloatText(float value) { return portable::ShortestFloatText(value); }

bool ParseFloatText(std::string_view text, float& value) { return portable::ParseFloatText(text, value); }

#endif

namespace portable {

std::string ShortestFloatText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back exactly (nine always do); printf rounds to the nearest.
    char scientific[48];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    // The same digits written plainly; the plain form wins a tie.
    char plain[64];
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    return std::strlen(plain) <= std::strlen(scientific) ? plain : scientific;
}

bool ParseFloatText(std::string_view text, float& value) {
    // strtof also takes what from_chars does not: leading space, a '+', hexadecimal.
    if (text.empty() || text.size() > 64 || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    char buffer[72];
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(buffer, &end);
    if (end != buffer + text.size()) return false;
    // Out of range is too large or too small for any float; a tiny number that a subnormal float holds is not.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return false;
    value = parsed;
    return true;
}

}  // namespace portable

}  // namespace engine
