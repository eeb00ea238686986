// The text file loader: any file loads as text or fails as one error of the load step naming the file; text
// that loads is the file's characters exactly (written back in the encoding its mark named, it is the file
// again).
#include <cstdint>
#include <string>

#include "common/DefineErrorCode.h"
#include "config/TextFileReader.h"
#include "config/Utf16Text.h"
#include "fuzz/FuzzCheck.h"

namespace {

// Writes each code unit as two bytes without looking at surrogates, so even an unpaired one keeps
// its bits: 0x20AC gives AC 20, or 20 AC when bigEndian.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

std::string Utf32Bytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate with a unit after it is joined with that unit, and ++i skips the second
        // half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. One at the very end is written
        // as it stands.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size())
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        for (int b = 0; b < 4; ++b) {
            // For 0x1F600 the big-endian shifts 24, 16, 8, 0 give 00 01 F6 00; the little-endian
            // shifts 0, 8, 16, 24 give 00 F6 01 00.
            const int shift = bigEndian ? 24 - 8 * b : 8 * b;
            out += static_cast<char>((cp >> shift) & 0xFF);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzz::FreshScratchDir() / "text.txt";
    fuzz::WriteFile(file, bytes);
    TextFileReader reader;
    if (!reader.Load(file.string())) {
        FUZZ_CHECK(reader.ErrorCode() == Define::ErrorCode::ExceptionDetect);
        try {
            std::rethrow_exception(reader.ExceptionResult());
        } catch (const std::exception& e) {
            FUZZ_CHECK(std::string_view(e.what()).starts_with(file.string() + ": "));
        }
        return 0;
    }
    FUZZ_CHECK(reader.ErrorCode() == Define::ErrorCode::NoError && reader.StringResult().has_value());
    const std::u16string& text = *reader.StringResult();
    const std::string_view view = bytes;
    std::string again;
    // The four-byte marks are tested first because FF FE also begins the UTF-32 little-endian
    // mark; tested later, such a file would be rebuilt as UTF-16. The explicit length 4 keeps the
    // zero bytes, at which a plain literal would end.
    if (view.starts_with(std::string_view("\xFF\xFE\0\0", 4)))
        again = std::string("\xFF\xFE\0\0", 4) + Utf32Bytes(text, false);
    else if (view.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        again = std::string("\0\0\xFE\xFF", 4) + Utf32Bytes(text, true);
    else if (view.starts_with("\xFF\xFE"))
        again = "\xFF\xFE" + Utf16Bytes(text, false);
    else if (view.starts_with("\xFE\xFF"))
        again = "\xFE\xFF" + Utf16Bytes(text, true);
    else
        again = (view.starts_with("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "") + config::Utf16ToUtf8(text);
    FUZZ_CHECK(again == bytes);
    return 0;
}
