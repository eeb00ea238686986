// The save file's document: any text is a document or none; a document read and written again reads the same
// and writes the same bytes; any UTF-8 name and value written reads back exactly; nothing follows the final
// brace of what the writer writes.
#include <cstdint>
#include <string>

#include "engine/DataFiles.h"
#include "fuzz/FuzzCheck.h"
#include "userdata/SaveDocument.h"

using userdata::DocumentValue;
using userdata::SaveDocument;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto document = SaveDocument::Parse(text)) {
        const std::string written = document->Write();
        FUZZ_CHECK(written.ends_with('}'));
        const auto again = SaveDocument::Parse(written);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->Write() == written);
        for (const auto& member : document->members)
            FUZZ_CHECK(again->GetString(member.name) == document->GetString(member.name));
    }

    // The input as a key and a value of the player entry: the escaping must carry every UTF-8 text.
    const size_t cut = text.find('\0');
    const std::string key = text.substr(0, cut);
    const std::string value = cut == std::string::npos ? "" : text.substr(cut + 1);
    if (!engine::IsValidUtf8(key) || !engine::IsValidUtf8(value)) return 0;
    SaveDocument document;
    document.members.push_back({key, DocumentValue::StringEntry(value)});
    const auto read = SaveDocument::Parse(document.Write());
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->members.size() == 1 && read->members[0].name == key);
    FUZZ_CHECK(read->GetString(key) == value);
    return 0;
}
