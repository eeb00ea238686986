// The level source folders: any level.json and stage files give a design or one ToolError naming the file
// (and, inside level.json, the place), never another exception; a design that builds holds each stage file's
// text exactly (less one line end after the last row), writes JSON that the game reads back to the same design,
// and the designer's check runs on it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "authoring/DesignerCheck.h"
#include "authoring/LevelSources.h"
#include "authoring/ToolError.h"
#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "config/Utf16Text.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ShippedAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(std::string(reinterpret_cast<const char*>(data), size));
    const auto& dir = fuzz::FreshScratchDir();
    const auto folder = dir / "01-level";
    std::filesystem::create_directories(folder);
    const char* names[] = {"level.json", "stage1.tsv", "stage1.targets.tsv", "stage2.tsv", "stage2.targets.tsv"};
    for (size_t i = 0; i < parts.size() && i < 5; ++i) fuzz::WriteFile(folder / names[i], parts[i]);
    levels::LevelSources sources;
    try {
        sources = levels::ReadLevelSources(dir, {"HarbourLevel"});
    } catch (const levels::ToolError& e) {
        FUZZ_CHECK(std::string_view(e.what()).starts_with(dir.string()));
        return 0;
    }
    const LevelDesignData& design = sources.design;
    FUZZ_CHECK(design.GetLvLength() == 1);
    for (int stage = 0; stage < design.GetStageLength(0); ++stage) {
        std::string layout = parts[static_cast<size_t>(1 + 2 * stage)];
        if (layout.starts_with("\xEF\xBB\xBF")) layout.erase(0, 3);
        if (layout.ends_with("\r\n"))
            layout.resize(layout.size() - 2);
        else if (layout.ends_with("\n"))
            layout.pop_back();
        FUZZ_CHECK(design.GetSmallLevelData(0, stage)->LayoutText() == config::Utf8ToUtf16(layout));
    }
    const nlohmann::json written = design.ToJson();
    FUZZ_CHECK(LevelDesignData::FromText(written.dump()).ToJson() == written);
    levels::CheckDesign(design, fuzz::ShippedItems(), levels::SourcePlace(design, sources.folders), false);
    levels::CheckDesign(design, fuzz::ShippedItems(), levels::AssetPlace(), true);
    return 0;
}
