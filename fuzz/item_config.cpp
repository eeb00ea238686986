// The item configuration: any text is a configuration or one JsonFormatError with its place, never another
// exception; the queries answer for every type and grade; reading is repeatable.
#include <cstdint>
#include <string>

#include "config/ItemConfig.h"
#include "config/JsonFormatError.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ItemConfig config;
    try {
        config = ItemConfig::FromText(text);
    } catch (const config::JsonFormatError& e) {
        FUZZ_CHECK(fuzz::IsLocated(e.what()));
        return 0;
    }
    const ItemConfig again = ItemConfig::FromText(text);
    FUZZ_CHECK(again.configs.size() == config.configs.size() && again.fileVersion == config.fileVersion);
    for (int type = -1; type <= 17; ++type) {
        const auto item = static_cast<eMergeItemType>(type);
        const auto found = config.GetDataFromItemType(item);
        const bool failed = config.IsFailedItem(item);
        FUZZ_CHECK(failed == again.IsFailedItem(item));
        for (int grade : {0, 1, 2, 7, 255}) {
            const bool top = config.IsMaxGrade(item, static_cast<uint8_t>(grade), 255);
            FUZZ_CHECK(top == again.IsMaxGrade(item, static_cast<uint8_t>(grade), 255));
        }
        if (!found) FUZZ_CHECK(!config.IsMaxGrade(item, 0, 255));
    }
    return 0;
}
