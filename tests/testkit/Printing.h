#pragma once
// Readable one-line prints for the PrintTo overloads of table-test parameters; CTest lists every case by what
// its parameter prints, so a case shows its name and inputs rather than its bytes.
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// `text` in double quotes, with control characters and bytes outside ASCII escaped (\n, \t, \xNN).
std::string Quoted(std::string_view text);
// UTF-16 text the same way, with code units outside ASCII escaped as \uXXXX.
std::string Quoted(std::u16string_view text);
// Quoted strings separated by spaces, in braces.
std::string Quoted(const std::vector<std::string>& texts);

}  // namespace testkit
