/*
 * Reads and writes the plaintext of a save as a tree of values. Parse checks the encoding and then
 * runs a recursive descent Reader over the text, while Write walks the tree and lays it out with
 * tabs. EscapeDocumentString and ReadString mirror each other and must change together, or saved
 * strings will not read back as they were.
 */
#include "userdata/SaveDocument.h"

#include <cstdint>

#include "engine/DataFiles.h"

namespace userdata {
namespace {

// Both quotes take three bytes in UTF-8, which is why the size of the left one serves for either
// below.
constexpr std::string_view LeftCurlyQuote = "\xE2\x80\x9C";
constexpr std::string_view RightCurlyQuote = "\xE2\x80\x9D";

// One pass over the text with a single cursor. A failed read leaves _pos where it stopped and the
// output half filled, so failure ends the whole parse and nothing is retried. The text is only
// viewed and must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    std::optional<SaveDocument> Document() {
        SkipSpace();
        DocumentValue root;
        // Peek leaves the brace for ReadValue to take; it only makes sure that the root is an
        // object and not an array or a bare value.
        if (!Peek('{') || !ReadValue(root, 0)) return std::nullopt;
        SkipSpace();
        if (_pos != _text.size()) return std::nullopt;
        return SaveDocument{std::move(root.members)};
    }

private:
    bool Peek(char c) const { return _pos < _text.size() && _text[_pos] == c; }
    // Moves on only when the character matches, so it serves both for required characters and for
    // optional ones whose result is ignored.
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++_pos;
        return true;
    }
    void SkipSpace() {
        while (_pos < _text.size() &&
               (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
            ++_pos;
    }

    bool ReadValue(DocumentValue& out, int depth) {
        // The root has depth 0, so values down to depth 63 are read, strings and literals
        // included. The limit bounds the recursion here and, for a document that was read, in the
        // writer too.
        if (depth >= SaveDocument::MaxDepth) return false;
        if (Take('{')) return ReadObject(out, depth);
        if (Take('[')) return ReadArray(out, depth);
        if (Take('"')) {
            out.kind = DocumentValue::eKind::String;
            return ReadString(out.text);
        }
        out.kind = DocumentValue::eKind::Literal;
        return ReadLiteral(out.text);
    }

    bool ReadObject(DocumentValue& out, int depth) {
        out.kind = DocumentValue::eKind::Object;
        SkipSpace();
        if (Take('}')) return true;
        // Every comma must be followed by another member, so {"a":1,} fails when the quote of the
        // next name is not found.
        do {
            SkipSpace();
            DocumentMember member;
            if (!Take('"') || !ReadString(member.name)) return false;
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            if (!ReadValue(member.value, depth + 1)) return false;
            // Duplicate names are all kept in order, so that writing loses nothing; GetString goes
            // by the first.
            out.members.push_back(std::move(member));
            SkipSpace();
        } while (Take(','));
        return Take('}');
    }

    bool ReadArray(DocumentValue& out, int depth) {
        out.kind = DocumentValue::eKind::Array;
        SkipSpace();
        if (Take(']')) return true;
        do {
            SkipSpace();
            DocumentValue element;
            if (!ReadValue(element, depth + 1)) return false;
            out.elements.push_back(std::move(element));
            SkipSpace();
        } while (Take(','));
        return Take(']');
    }

    // After the opening quote; undoes exactly the escaping the writer applies.
    bool ReadString(std::string& out) {
        while (_pos < _text.size()) {
            const char c = _text[_pos++];
            if (c == '"') return true;
            // Any other byte is taken as it is, even a raw line feed, which the writer will later
            // put out as an escape.
            if (c != '\\') {
                out += c;
                continue;
            }
            if (_pos >= _text.size()) return false;
            const std::string_view rest = _text.substr(_pos);
            // Tested before the switch, which looks at one byte only and would reject the first
            // byte of a curly quote as an unknown escape.
            if (rest.starts_with(LeftCurlyQuote) || rest.starts_with(RightCurlyQuote)) {
                out += rest.substr(0, LeftCurlyQuote.size());
                _pos += LeftCurlyQuote.size();
                continue;
            }
            switch (_text[_pos++]) {
                case '"':
                    out += '"';
                    break;
                case '/':
                    out += '/';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'r':
                    out += '\r';
                    break;
                default:
                    return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    // A JSON number, true, false or null, kept as written.
    bool ReadLiteral(std::string& out) {
        // Only the start is compared: "trueish" reads as true, and the caller then fails because
        // no comma or closing bracket follows.
        for (std::string_view word : {"true", "false", "null"}) {
            if (_text.substr(_pos).starts_with(word)) {
                out = word;
                _pos += word.size();
                return true;
            }
        }
        const size_t start = _pos;
        // Answers false when there is no digit at all, which rejects "-", "1." and "2e".
        auto digits = [&] {
            const size_t from = _pos;
            while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
            return _pos > from;
        };
        Take('-');
        // A leading zero stands alone.
        if (!Take('0') && !digits()) return false;
        if (Take('.') && !digits()) return false;
        if (Take('e') || Take('E')) {
            // At most one sign: a minus is tried only when there was no plus.
            if (!Take('+')) Take('-');
            if (!digits()) return false;
        }
        // The slice is never converted to a number, so 1.50 or a very long integer keeps its exact
        // digits.
        out = _text.substr(start, _pos - start);
        return true;
    }

    std::string_view _text;
    size_t _pos = 0;
};

void Indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

// Declared ahead because WriteValue and WriteMembers call each other.
void WriteValue(std::string& out, const DocumentValue& value, int depth);

// The depth is that of the braces, and members go one tab deeper. At depth 0 a member a with the
// literal 1 becomes an opening brace, a line feed, a tab, "a" : 1, a line feed and a closing
// brace. An empty object still gets a line feed between its braces.
void WriteMembers(std::string& out, const std::vector<DocumentMember>& members, int depth) {
    out += '{';
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ',';
        out += '\n';
        Indent(out, depth + 1);
        out += EscapeDocumentString(members[i].name);
        out += " : ";
        WriteValue(out, members[i].value, depth + 1);
    }
    out += '\n';
    Indent(out, depth);
    out += '}';
}

void WriteValue(std::string& out, const DocumentValue& value, int depth) {
    switch (value.kind) {
        case DocumentValue::eKind::Object:
            WriteMembers(out, value.members, depth);
            break;
        case DocumentValue::eKind::Array:
            out += '[';
            for (size_t i = 0; i < value.elements.size(); ++i) {
                if (i > 0) out += ',';
                out += '\n';
                Indent(out, depth + 1);
                WriteValue(out, value.elements[i], depth + 1);
            }
            out += '\n';
            Indent(out, depth);
            out += ']';
            break;
        case DocumentValue::eKind::String:
            out += EscapeDocumentString(value.text);
            break;
        case DocumentValue::eKind::Literal:
            // Written without escaping or checks, so a literal built in code must already hold
            // valid JSON text; a default DocumentValue would leave nothing after the colon.
            out += value.text;
            break;
    }
}

}  // namespace

// Builds the shape that GetString looks for; the two names and the type text must match there.
DocumentValue DocumentValue::StringEntry(std::string value) {
    DocumentValue entry;
    entry.kind = eKind::Object;
    DocumentValue type;
    type.kind = eKind::String;
    type.text = "string";
    DocumentValue text;
    text.kind = eKind::String;
    text.text = std::move(value);
    entry.members.push_back({"__type", std::move(type)});
    entry.members.push_back({"value", std::move(text)});
    return entry;
}

std::optional<SaveDocument> SaveDocument::Parse(std::string_view text) {
    // Done once up front because the Reader copies bytes outside ASCII without looking at them.
    if (!engine::IsValidUtf8(text)) return std::nullopt;
    return Reader(text).Document();
}

std::string SaveDocument::Write() const {
    std::string out;
    WriteMembers(out, members, 0);
    return out;
}

std::optional<std::string> SaveDocument::GetString(std::string_view key) const {
    for (const auto& member : members) {
        // The first member with this name decides. If it is not a string entry the answer is none,
        // even when a later duplicate would be.
        if (member.name != key) continue;
        const DocumentValue& entry = member.value;
        if (entry.kind != DocumentValue::eKind::Object) return std::nullopt;
        const DocumentValue* type = nullptr;
        const DocumentValue* value = nullptr;
        // Inside the entry the order of fields is free, extra fields are ignored, and the last of
        // any duplicates counts.
        for (const auto& field : entry.members) {
            if (field.name == "__type") type = &field.value;
            if (field.name == "value") value = &field.value;
        }
        if (!type || type->kind != DocumentValue::eKind::String || type->text != "string" || !value ||
            value->kind != DocumentValue::eKind::String)
            return std::nullopt;
        return value->text;
    }
    return std::nullopt;
}

std::string EscapeDocumentString(std::string_view text) {
    std::string out;
    // Room for the two quotes; escapes make the string grow further.
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(LeftCurlyQuote) || rest.starts_with(RightCurlyQuote)) {
            out += '\\';
            out += rest.substr(0, LeftCurlyQuote.size());
            // Skips two bytes here and the third through the loop's own increment.
            i += LeftCurlyQuote.size() - 1;
            continue;
        }
        switch (const char c = text[i]) {
            case '"':
                out += "\\\"";
                break;
            case '/':
                out += "\\/";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Other control characters and the bytes of multi-byte characters pass through
                // raw, which ReadString accepts.
                out += c;
                break;
        }
    }
    out += '"';
    return out;
}

}  // namespace userdata
