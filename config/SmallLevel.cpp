/*
 * Parses a stage's two texts lazily: the first read of the grid or the target list splits the
 * text, and later reads return the stored result. Code that changes a text must also reset the
 * matching cache, as the setters and the space-to-tab conversions do. The cache members are
 * mutable, so even a const read can write to the object. Validation looks at the raw target text
 * and fills no cache.
 */
#include "config/SmallLevel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/UnicodeWhiteSpace.h"
#include "engine/Log.h"

namespace {

// Keeps empty fields and never returns an empty list: "a\t\tb" gives "a", "" and "b", and an empty
// text gives one empty field.
std::vector<std::u16string> Split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::u16string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// True when some space was turned into a tab.
bool SpacesToTabs(std::u16string& text) {
    bool changed = false;
    for (char16_t& c : text) {
        if (c == u' ') {
            c = u'\t';
            changed = true;
        }
    }
    return changed;
}

}  // namespace

SmallLevel::SmallLevel() { _listColumn.reserve(16); }

const SmallLevel::Grid& SmallLevel::Layout() const {
    if (_splitLayout) return *_splitLayout;
    _listColumn.clear();
    size_t columns = 0;
    for (const std::u16string& line : Split(layoutText, u'\n')) {
        _listColumn.push_back(Split(line, u'\t'));
        columns = std::max(columns, _listColumn.back().size());
    }
    // Short rows are filled up to the widest one with a single space per cell, so a column index
    // valid in one row is valid in all: the lines "a\tb" and "c" become {a, b} and {c, space}.
    Grid grid(_listColumn.size(), std::vector<std::u16string>(columns, u" "));
    for (size_t r = 0; r < _listColumn.size(); ++r)
        for (size_t c = 0; c < _listColumn[r].size(); ++c) grid[r][c] = std::move(_listColumn[r][c]);
    _listColumn.clear();
    _splitLayout = std::move(grid);
    return *_splitLayout;
}

const std::vector<std::u16string>& SmallLevel::RescueTargetItems() const {
    if (_splitTargetItem && !_splitTargetItem->empty()) return *_splitTargetItem;
    std::vector<std::u16string> fields = Split(targetItemText, u'\t');
    // Target fields are trimmed here, while layout cells keep their surrounding white space.
    for (std::u16string& field : fields) field = std::u16string(unicode::TrimWhiteSpace(field));
    _splitTargetItem = std::move(fields);
    return *_splitTargetItem;
}

// A new text drops the result built from the old one, so the stage never answers a stale grid.
SmallLevel& SmallLevel::SetTargetItemText(std::u16string text) {
    targetItemText = std::move(text);
    _splitTargetItem.reset();
    return *this;
}

SmallLevel& SmallLevel::SetSeparatedText(std::u16string text) {
    layoutText = std::move(text);
    _splitLayout.reset();
    return *this;
}

// Both checks look at the target text: the layout text has no errors of its own (see the cell syntax).
bool SmallLevel::ValidationSeparatedText(engine::Log& log, int largeLv, int smallLv) const {
    return ValidateTargetText(log, largeLv, smallLv);
}

bool SmallLevel::ValidationRescueTargetText(engine::Log& log, int largeLv, int smallLv) const {
    return ValidateTargetText(log, largeLv, smallLv);
}

bool SmallLevel::ValidateTargetText(engine::Log& log, int largeLv, int smallLv) const {
    // Indices are shown 1-based: level 0, stage 2 gives "[13] ".
    const std::string where = "[" + std::to_string(largeLv + 1) + std::to_string(smallLv + 1) + "] ";
    if (targetItemText.empty()) {
        log.Error(where + "TargetItemText is null or empty.");
        return false;
    }
    if (targetItemText.find_first_of(u" \u3000") != std::u16string::npos) {
        log.Error(where + "TargetItemText has space or wide-space.");
        return false;
    }
    return true;
}

void SmallLevel::SpaceToTabSeparatedText() {
    // The grid is dropped only when a character really changed, so a text without spaces keeps its
    // cache and the references handed out.
    if (!layoutText.empty() && SpacesToTabs(layoutText)) _splitLayout.reset();
}

void SmallLevel::SpaceToTabRescueTargetText() {
    if (!targetItemText.empty() && SpacesToTabs(targetItemText)) _splitTargetItem.reset();
}
