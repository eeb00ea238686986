// The level design asset: any text is a design or one JsonFormatError with its place; a design written by
// ToJson reads back to a design that writes the same JSON; its queries answer for any index.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "config/JsonFormatError.h"
#include "config/LevelDesignData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ShippedAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelDesignData design;
    try {
        design = LevelDesignData::FromText(text);
    } catch (const config::JsonFormatError& e) {
        FUZZ_CHECK(fuzz::IsLocated(e.what()));
        return 0;
    }
    const nlohmann::json written = design.ToJson();
    const std::string dumped = written.dump();
    const LevelDesignData again = LevelDesignData::FromText(dumped);
    FUZZ_CHECK(again.ToJson() == written);
    for (int lv = -1; lv <= std::min(design.GetLvLength(), 8); ++lv) {
        design.GetSceneName(lv);
        design.GetCharacterMargin(lv);
        for (int stage = -1; stage <= std::min(design.GetStageLength(lv), 8); ++stage) {
            const glm::ivec2 stageSize = design.GetStageSize(lv, stage);
            FUZZ_CHECK(stageSize.x >= 0 && stageSize.y >= 0);
            for (int y = 0; y < std::min(stageSize.y, 12); ++y)
                for (int x = 0; x < std::min(stageSize.x, 12); ++x)
                    design.GetItemData(&fuzz::ShippedItems(), lv, stage, x, y);
            design.GetRescueItems(&fuzz::ShippedItems(), lv, stage);
            design.GetCameraOffsetPosition(lv, stage);
        }
    }
    return 0;
}
