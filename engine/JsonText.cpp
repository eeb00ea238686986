#include "engine/JsonText.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// Line and column of the byte at `byteIndex`: columns count UTF-8 characters, as an editor does.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t byteIndex) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < byteIndex && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

[[noreturn]] void Fail(std::string_view text, size_t byteIndex, std::string message) {
    const auto [line, column] = LineAndColumn(text, byteIndex);
    throw JsonTextError(line, column, std::move(message));
}

// Refuses nesting deeper than the limit before the library builds anything from it.
void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                Fail(text, i, "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// The library's message without its "[json.exception.parse_error.101] parse error at line L, column C: " prefix.
std::string LibraryMessage(const std::exception& e) {
    std::string what = e.what();
    if (what.starts_with("[json.exception.")) {
        const size_t close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    if (what.starts_with("parse error")) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    return what;
}

// The library's tree builder, keeping where it stopped and why instead of raising.
template <class Json>
class LocatingSax : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit LocatingSax(Json& tree) : nlohmann::detail::json_sax_dom_parser<Json>(tree, false) {}

    template <class Exception>
    bool parse_error(size_t position, const std::string& lastToken, const Exception& ex) {
        _position = position;
        _lastToken = lastToken;
        _message = LibraryMessage(ex);
        _isNumber = ex.id == 406;
        return false;
    }

    // The byte where the fault is: the start of an overflowing number, else where the parser stopped.
    size_t Position() const {
        const size_t end = _position == 0 ? 0 : _position - 1;
        return _isNumber && _lastToken.size() <= _position ? _position - _lastToken.size() : end;
    }
    const std::string& Message() const { return _message; }

private:
    size_t _position = 0;
    std::string _lastToken;
    std::string _message;
    bool _isNumber = false;
};

template <class Json>
Json Parse(std::string_view text) {
    CheckDepth(text);
    Json root;
    LocatingSax<Json> sax(root);
    if (!Json::sax_parse(text.begin(), text.end(), &sax)) Fail(text, sax.Position(), sax.Message());
    return root;
}

}  // namespace

JsonTextError::JsonTextError(size_t line, size_t column, std::string message)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message),
      _line(line),
      _column(column),
      _message(std::move(message)) {}

std::string JsonTextError::Location() const {
    return "line " + std::to_string(_line) + ", column " + std::to_string(_column);
}

nlohmann::json ParseJsonText(std::string_view text) { return Parse<nlohmann::json>(text); }

nlohmann::ordered_json ParseOrderedJsonText(std::string_view text) { return Parse<nlohmann::ordered_json>(text); }

}  // namespace engine
