// The stage layout text with its queries: any layout and target text (any UTF-16 code units) give a
// rectangular grid of (line feeds + 1) rows and as many columns as the longest line has cells, each cell the
// text between its tabs or a single space as padding; targets are the tab-separated fields, trimmed; and the
// level design data's questions about the stage answer from that grid, neutrally outside it.
#include <cstdint>
#include <memory>
#include <string>

#include "common/UnicodeWhiteSpace.h"
#include "config/ItemConfig.h"
#include "config/LargeLevelHeader.h"
#include "config/LevelDesignData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ShippedAssets.h"

namespace {

std::vector<std::u16string> Split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> out;
    for (;;) {
        const size_t at = text.find(separator);
        out.emplace_back(text.substr(0, at));
        if (at == std::u16string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (static_cast<unsigned>(data[2 * i + 1]) << 8));
    const size_t cut = units.find(u'\0');
    const std::u16string layout = units.substr(0, cut);
    const std::u16string targets = cut == std::u16string::npos ? u"" : units.substr(cut + 1);

    auto stage = std::make_shared<SmallLevel>();
    stage->SetSeparatedText(layout).SetTargetItemText(targets);
    auto header = std::make_shared<LargeLevelHeader>();
    header->itemTypeDefines = {ItemTypeDefine(u'A', eMergeItemType::Ship), std::nullopt,
                               ItemTypeDefine(u'B', eMergeItemType::Shark),
                               ItemTypeDefine(u'A', eMergeItemType::Dynamite)};
    auto level = std::make_shared<LargeLevels>();
    level->SetLargeLevelHeader(header).AddSmallLevel(stage);
    LevelDesignData design;
    design.SetLevels({level, nullptr});

    // The grid's shape and cells.
    const auto lines = Split(layout, u'\n');
    size_t columns = 0;
    for (const auto& line : lines) columns = std::max(columns, Split(line, u'\t').size());
    const SmallLevel::Grid& grid = stage->Layout();
    FUZZ_CHECK(grid.size() == lines.size());
    for (size_t r = 0; r < lines.size(); ++r) {
        FUZZ_CHECK(grid[r].size() == columns);
        const auto cells = Split(lines[r], u'\t');
        for (size_t c = 0; c < columns; ++c) FUZZ_CHECK(grid[r][c] == (c < cells.size() ? cells[c] : u" "));
    }
    const auto fields = Split(targets, u'\t');
    const auto& rescue = stage->RescueTargetItems();
    FUZZ_CHECK(rescue.size() == fields.size());
    for (size_t i = 0; i < fields.size(); ++i) FUZZ_CHECK(rescue[i] == unicode::TrimWhiteSpace(fields[i]));

    // The questions the game asks about the stage.
    const glm::ivec2 stageSize = design.GetStageSize(0, 0);
    const bool sized = lines.size() * columns >= 2;
    FUZZ_CHECK(stageSize ==
               (sized ? glm::ivec2(static_cast<int>(columns), static_cast<int>(lines.size())) : glm::ivec2(0)));
    const int rows = static_cast<int>(lines.size());
    const int cols = static_cast<int>(columns);
    for (int y = -1; y <= std::min(rows, 40); ++y) {
        for (int x = -1; x <= std::min(cols, 40); ++x) {
            const bool inside = x >= 0 && y >= 0 && x < cols && y < rows;
            const std::u16string cell = design.GetLayoutString(0, 0, x, y);
            if (inside) FUZZ_CHECK(cell == grid[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            const auto item = design.GetItemData(&fuzz::ShippedItems(), 0, 0, x, y);
            if (item.itemType != eMergeItemType::Undefined) {
                FUZZ_CHECK(inside && !cell.empty());
                FUZZ_CHECK(cell[0] == u'A' ? item.itemType == eMergeItemType::Ship
                                           : cell[0] == u'B' && item.itemType == eMergeItemType::Shark);
                FUZZ_CHECK(item.grade == LevelDesignData::GetGradeFromLayoutString(cell));
            }
        }
    }
    if (const auto items = design.GetRescueItems(&fuzz::ShippedItems(), 0, 0))
        FUZZ_CHECK(items->size() <= rescue.size());
    FUZZ_CHECK(!design.GetRescueItems(&fuzz::ShippedItems(), 0, 1) &&
               !design.GetRescueItems(&fuzz::ShippedItems(), 1, 0));
    FUZZ_CHECK(design.GetStageSize(1, 0) == glm::ivec2(0) && design.GetStageSize(0, -1) == glm::ivec2(0));
    FUZZ_CHECK(design.GetLayoutString(2, 0, 0, 0).empty());
    return 0;
}
