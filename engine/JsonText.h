#pragma once
// Parsing of JSON text read from outside (data assets, preferences, player data): every way the text can fail
// to be JSON raises one JsonTextError located by line and column, never a library exception.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// How deeply arrays and objects may nest; deeper text is refused so that nothing recurses without bound on it.
inline constexpr int kMaxJsonDepth = 64;

class JsonTextError : public std::runtime_error {
public:
    JsonTextError(size_t line, size_t column, std::string message);
    // 1-based; the column counts characters, not bytes.
    size_t Line() const { return _line; }
    size_t Column() const { return _column; }
    // "line L, column C"
    std::string Location() const;
    const std::string& Message() const { return _message; }

private:
    size_t _line;
    size_t _column;
    std::string _message;
};

// The JSON value of `text`. Raises JsonTextError for a syntax error, bytes that are not UTF-8, a number too large
// for a double (1e400), nesting deeper than kMaxJsonDepth, or anything but white space after the value. A UTF-8
// byte-order mark at the start is skipped.
nlohmann::json ParseJsonText(std::string_view text);
nlohmann::ordered_json ParseOrderedJsonText(std::string_view text);

}  // namespace engine
