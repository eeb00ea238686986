/*
 * Loads a text file as UTF-16: the whole file is read into memory as raw bytes, the byte-order
 * mark at its start picks a decoder, and that decoder gets only the bytes behind the mark.
 * Failures leave as exceptions, std::system_error for the file itself and std::runtime_error for
 * its contents. _stringResult is assigned only once a decoder has returned, so a throw leaves it
 * as it was.
 */
#include "config/TextFileReader.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "config/Utf16Text.h"

using namespace config;

namespace {

// stdio tells a read error from the end of the file, which a stream iterator does not.
std::string ReadAllBytes(const std::string& path) {
    // Binary mode keeps the bytes as stored; translated line ends would break UTF-16 and UTF-32
    // text. The unique_ptr closes the file on the throwing paths too.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    std::string bytes;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
    // fread returns 0 at the end of the file and on an error alike, so without this check a
    // half-read file would pass for a whole one.
    if (std::ferror(file.get())) throw std::system_error(errno, std::generic_category(), "cannot read " + path);
    return bytes;
}

// Goes through unsigned char because a signed char of 0xFF would widen to 0xFFFFFFFF and spoil the
// shifts and ORs of the decoders.
uint32_t Byte(std::string_view bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian, const std::string& path) {
    if (bytes.size() % 2 != 0) throw std::runtime_error(path + ": UTF-16 text with an odd number of bytes");
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(bigEndian ? (Byte(bytes, i) << 8) | Byte(bytes, i + 1)
                                                      : Byte(bytes, i) | (Byte(bytes, i + 1) << 8)));
    // Surrogates come in pairs, high then low; a half on its own is no character.
    for (size_t i = 0; i < out.size(); ++i) {
        const bool high = out[i] >= 0xD800 && out[i] <= 0xDBFF;
        const bool low = out[i] >= 0xDC00 && out[i] <= 0xDFFF;
        if (high && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
            // Steps over the low half, which the next round would otherwise reject as unpaired.
            ++i;
        } else if (high || low) {
            throw std::runtime_error(path + ": unpaired UTF-16 surrogate at byte " + std::to_string(2 * i));
        }
    }
    return out;
}

std::u16string DecodeUtf32(std::string_view bytes, bool bigEndian, const std::string& path) {
    if (bytes.size() % 4 != 0) throw std::runtime_error(path + ": UTF-32 text whose length is not a multiple of 4");
    std::u16string out;
    out.reserve(bytes.size() / 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const char32_t cp =
            bigEndian
                ? (Byte(bytes, i) << 24) | (Byte(bytes, i + 1) << 16) | (Byte(bytes, i + 2) << 8) | Byte(bytes, i + 3)
                : Byte(bytes, i) | (Byte(bytes, i + 1) << 8) | (Byte(bytes, i + 2) << 16) | (Byte(bytes, i + 3) << 24);
        // AppendUtf16 does not check its argument, so the range is enforced here.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw std::runtime_error(path + ": invalid UTF-32 character at byte " + std::to_string(i));
        AppendUtf16(out, cp);
    }
    return out;
}

// substr clamps to the end, so a file shorter than the mark just compares unequal.
bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

void TextFileReader::InheritedLoadLogic(const std::string& pathContext) {
    const std::string bytes = ReadAllBytes(pathContext);
    // The sv literals carry their length, so the zero bytes in a mark are compared too.
    const std::string_view view = bytes;
    using namespace std::string_view_literals;
    // UTF-32 little-endian first: its mark begins with the UTF-16 little-endian one.
    if (StartsWith(view, "\xFF\xFE\0\0"sv)) {
        _stringResult = DecodeUtf32(view.substr(4), false, pathContext);
    } else if (StartsWith(view, "\0\0\xFE\xFF"sv)) {
        _stringResult = DecodeUtf32(view.substr(4), true, pathContext);
    } else if (StartsWith(view, "\xFF\xFE"sv)) {
        _stringResult = DecodeUtf16(view.substr(2), false, pathContext);
    } else if (StartsWith(view, "\xFE\xFF"sv)) {
        _stringResult = DecodeUtf16(view.substr(2), true, pathContext);
    } else {
        const size_t mark = StartsWith(view, "\xEF\xBB\xBF"sv) ? 3 : 0;
        try {
            _stringResult = Utf8ToUtf16(view.substr(mark));
        } catch (const Utf8DecodeError& e) {
            // The decoder counts from behind the mark: a bad first character after a 3-byte mark
            // is reported at byte 3.
            throw std::runtime_error(pathContext + ": malformed UTF-8 at byte " + std::to_string(e.Offset() + mark));
        }
    }
}
