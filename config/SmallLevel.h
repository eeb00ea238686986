#pragma once
// One stage: its layout text (a tab-separated grid of cells, one line per row) and its target text (tab-
// separated target fields). The grid and the target list are built on first use and kept until the text
// changes. Characters are UTF-16 code units.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Log;
}

class SmallLevel {
public:
    // [row][column]: row 0 is the first line, the top of the grid; every row has the same column count.
    using Grid = std::vector<std::vector<std::u16string>>;

    SmallLevel();

    const std::u16string& TargetItemText() const { return targetItemText; }
    const std::u16string& LayoutText() const { return layoutText; }

    // The references stay valid until the matching text changes.
    const Grid& Layout() const;
    const std::vector<std::u16string>& RescueTargetItems() const;

    SmallLevel& SetTargetItemText(std::u16string text);
    SmallLevel& SetSeparatedText(std::u16string text);

    // Authoring checks of the target text; they log and answer whether the text passed.
    bool ValidationSeparatedText(engine::Log& log, int largeLv, int smallLv) const;
    bool ValidationRescueTargetText(engine::Log& log, int largeLv, int smallLv) const;

    // Turn every U+0020 into a tab (U+3000 stays).
    void SpaceToTabSeparatedText();
    void SpaceToTabRescueTargetText();

private:
    bool ValidateTargetText(engine::Log& log, int largeLv, int smallLv) const;

    std::u16string targetItemText;
    std::u16string layoutText;
    mutable std::vector<std::vector<std::u16string>> _listColumn;
    mutable std::optional<Grid> _splitLayout;
    mutable std::optional<std::vector<std::u16string>> _splitTargetItem;
};
