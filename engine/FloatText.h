#pragma once
// Floats to text and back: the shortest text that reads back as the same float, and a parse that accepts
// exactly a whole decimal number. Standard libraries without floating-point to_chars / from_chars (the browser
// build's) get the same results from the C library, in namespace portable.
#include <string>
#include <string_view>

namespace engine {

// The shortest decimal text that reads back as `value`, plain or with an exponent, whichever is shorter
// ("0.1" for 0.1f, "540" for 540.f, "1e+10" for 1e10f), as std::to_chars writes it.
std::string ShortestFloatText(float value);

// Reads all of `text` as a float in plain or exponent form; false (value untouched) when any of it is not part
// of the number or the number is out of range.
bool ParseFloatText(std::string_view text, float& value);

namespace portable {
// The same two over snprintf and strtof.
std::string ShortestFloatText(float value);
bool ParseFloatText(std::string_view text, float& value);
}  // namespace portable

}  // namespace engine
