#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace userdata {

struct DocumentMember;

// One value of the save file's key-value document. Numbers and true/false/null keep their text as read, so
// members carried over from an older file are written back unchanged.
struct DocumentValue {
    enum class eKind { Object, Array, String, Literal };
    eKind kind = eKind::Literal;
    // The string (unescaped) or the literal's text.
    std::string text;
    std::vector<DocumentMember> members;
    std::vector<DocumentValue> elements;

    // An entry as the save file stores a string: {"__type" : "string", "value" : ...}.
    static DocumentValue StringEntry(std::string value);
};

struct DocumentMember {
    std::string name;
    DocumentValue value;
};

// The plaintext of a save file: an object of entries, pretty-printed with a line feed before each member and
// one tab per nesting level, with no line feed after the final brace.
class SaveDocument {
public:
    // How nested the reader lets a document be; deeper text is rejected rather than read.
    static constexpr int MaxDepth = 64;

    std::vector<DocumentMember> members;

    // The document, or none when the text is not one: invalid UTF-8, a syntax error, an unknown escape,
    // anything but white space (space, tab, line feed, carriage return) after the final brace. The writer puts
    // nothing after it; a line end that an editor adds on saving the text still reads.
    static std::optional<SaveDocument> Parse(std::string_view text);
    std::string Write() const;
    // The string under `key` when that member is a string entry.
    std::optional<std::string> GetString(std::string_view key) const;
};

// Writes a name or string value between double quotes with the document's escaping: a backslash before
// double quote, slash, backslash and the curly double quotes, the usual two-character forms for backspace,
// tab, line feed, form feed and carriage return, and every other character as itself.
std::string EscapeDocumentString(std::string_view text);

}  // namespace userdata
