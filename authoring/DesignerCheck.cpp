/*
 * Turns a level design into a list of one-line findings. CheckDesign walks the levels and stages
 * in order and runs a StageChecker on each stage that is present; all of them append to one shared
 * vector. A stage's cells are checked first, then its target fields, then the number of targets,
 * and the solver runs only if that stage has added nothing so far. The checks work with indices
 * from 0 and leave the wording of a position to the FindingPlace they are given. SourcePlace works
 * out its columns from the design's own texts, so it needs the design the folders were read into.
 */
#include "authoring/DesignerCheck.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/UnicodeWhiteSpace.h"
#include "config/StagePuzzle.h"
#include "config/StageSolver.h"
#include "config/Utf16Text.h"
#include "engine/Log.h"

namespace levels {

namespace {

// A cell or character as a quoted JSON string, so that tabs, carriage returns and spaces show.
std::string Quoted(std::u16string_view text) { return nlohmann::json(config::Utf16ToUtf8(text)).dump(); }

// Grades are held as indices from 0 but shown from 1, so three entries read "has grades 1 to 3".
// An empty list has its own wording, since the range would otherwise read "1 to 0".
std::string GradeRange(const ItemData& data) {
    const std::string type(config::MergeItemTypeName(data.itemType));
    if (data.gradeData.empty()) return type + " has no grades";
    return type + " has grades 1 to " + std::to_string(data.gradeData.size());
}

// Keeps references only, so the design, items, place and output vector must outlive it.
// CheckDesign uses a temporary one for a single Run.
class StageChecker {
public:
    StageChecker(const LevelDesignData& design, const ItemConfig& items, const FindingPlace& place, int lv, int stage,
                 std::vector<std::string>& out)
        : _design(design), _items(items), _place(place), _lv(lv), _stage(stage), _out(out) {}

    void Run() {
        // The vector already holds findings of earlier stages, so a clean stage is recognised by
        // an unchanged size, not by an empty vector.
        const size_t findingsBefore = _out.size();
        const glm::ivec2 size = _design.GetStageSize(_lv, _stage);
        // Mind the argument order: Cell takes row then column (y, x), while GetLayoutString takes
        // x then y.
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                CheckCell(_place.Cell(_lv, _stage, y, x), _design.GetLayoutString(_lv, _stage, x, y), false);
        // The pointer may be null; the loop condition tests it before the size is read.
        const std::vector<std::u16string>* fields = _design.GetRescueTargetStringArray(_lv, _stage);
        for (size_t i = 0; fields && i < fields->size(); ++i)
            CheckCell(_place.Target(_lv, _stage, static_cast<int>(i)), (*fields)[i], true);
        // Counts the items the targets resolve to rather than the raw fields, because a field that
        // names no item is dropped. A null result counts as zero targets.
        const auto targets = _design.GetRescueItems(&_items, _lv, _stage);
        const size_t count = targets ? targets->size() : 0;
        if (count == 0) _out.push_back(Where() + ": no targets");
        if (count > static_cast<size_t>(kRescueRowCapacity))
            _out.push_back(Where() + ": " + std::to_string(count) + " targets, more than a character row holds (" +
                           std::to_string(kRescueRowCapacity) + ")");
        // A faulty cell or target already explains a stage that cannot be won.
        if (count > 0 && _out.size() == findingsBefore) CheckWinnable();
    }

private:
    void CheckWinnable() {
        // There are three outcomes. A search that gave up proves nothing either way, so it is
        // tested first and reported as unproven; a finished search without a win is a real
        // finding; a winnable stage adds no line.
        const StageSolution solved = SolveStage(StagePuzzle::FromDesign(_design, _items, _lv, _stage));
        if (!solved.complete)
            _out.push_back(Where() + ": too many positions to prove it can be won (gave up after " +
                           std::to_string(solved.positions) + ")");
        else if (!solved.winnable)
            _out.push_back(Where() + ": cannot be won: none of its " + std::to_string(solved.positions) +
                           " reachable positions leads to a rescue of every target");
    }

    std::string Where() const { return _place.Stage(_lv, _stage); }

    // A blank layout cell is no item; in a layout a character may also stand for no item (Undefined), but a
    // target that names no item is dropped, so there it is an error.
    void CheckCell(const std::string& where, const std::u16string& cell, bool isTarget) {
        // Blank target fields leave here too, so isTarget matters only for a character that the
        // table maps to Undefined.
        if (unicode::IsWhiteSpaceOnly(cell)) return;
        const std::string prefix = where + ": " + Quoted(cell) + ": ";
        const std::u16string character(1, cell.front());
        eMergeItemType type = eMergeItemType::Undefined;
        // Only the first code unit selects the item type; the grade is taken from the cell text
        // further down. The level pointer is used without a test because CheckDesign has skipped
        // null levels.
        if (!_design.levels[static_cast<size_t>(_lv)]->GetItemTypeFromLayoutString(cell.front(), type)) {
            _out.push_back(prefix + "character " + Quoted(character) + " is not in the level's character table");
            return;
        }
        if (type == eMergeItemType::Undefined) {
            if (isTarget) _out.push_back(prefix + "character " + Quoted(character) + " stands for no item");
            return;
        }
        const auto data = _items.GetDataFromItemType(type);
        if (!data) {
            _out.push_back(prefix + "type " + std::string(config::MergeItemTypeName(type)) + " (character " +
                           Quoted(character) + ") is not in the item configuration");
            return;
        }
        // The grade is an index from 0: with three grades, index 2 passes and index 3 is reported.
        // For a type without grades every index is reported.
        if (LevelDesignData::GetGradeFromLayoutString(cell) >= data->gradeData.size())
            _out.push_back(prefix + "grade beyond the type's grades: " + GradeRange(*data));
    }

    const LevelDesignData& _design;
    const ItemConfig& _items;
    const FindingPlace& _place;
    int _lv;
    int _stage;
    std::vector<std::string>& _out;
};

}  // namespace

std::string AssetPlace::Stage(int lv, int stage) const {
    return "level " + std::to_string(lv + 1) + " stage " + std::to_string(stage + 1);
}

std::string AssetPlace::Cell(int lv, int stage, int row, int column) const {
    return Stage(lv, stage) + " row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
}

std::string AssetPlace::Target(int lv, int stage, int target) const {
    return Stage(lv, stage) + " target " + std::to_string(target + 1);
}

// A built asset has no text line to point into, so the offset is dropped and the finding names
// just the stage's targets.
std::string AssetPlace::TargetText(int lv, int stage, size_t) const { return Stage(lv, stage) + " targets"; }

std::string SourcePlace::StageFile(int lv, int stage, const char* suffix) const {
    // A level index past the folder list still gets a readable name: index 2 becomes "level3".
    const auto folder = static_cast<size_t>(lv) < _folders.size()
                            ? _folders[static_cast<size_t>(lv)]
                            : std::filesystem::path("level" + std::to_string(lv + 1));
    return (folder / ("stage" + std::to_string(stage + 1) + suffix)).string();
}

std::string SourcePlace::Stage(int lv, int stage) const { return StageFile(lv, stage, ".tsv"); }

std::string SourcePlace::Cell(int lv, int stage, int row, int column) const {
    // Editors count a line's characters from 1; the cells before this one and their tabs come first.
    size_t at = 1;
    // If the level or the row does not exist, the column stays at 1.
    const std::shared_ptr<SmallLevel> level = _design.GetSmallLevelData(lv, stage);
    if (level && static_cast<size_t>(row) < level->Layout().size()) {
        const auto& cells = level->Layout()[static_cast<size_t>(row)];
        // Each earlier cell adds its characters plus one for its tab. For cells "ab", "" and "c",
        // column 2 gives 1 + (2 + 1) + (0 + 1) = 5. Low surrogates are not counted, so a surrogate
        // pair advances the column by one.
        for (size_t c = 0; c < static_cast<size_t>(column) && c < cells.size(); ++c)
            at += static_cast<size_t>(std::count_if(cells[c].begin(), cells[c].end(),
                                                    [](char16_t u) { return u < 0xDC00 || u > 0xDFFF; })) +
                  1;
    }
    return Stage(lv, stage) + ":" + std::to_string(row + 1) + ":" + std::to_string(at);
}

std::string SourcePlace::Target(int lv, int stage, int target) const {
    // Fields are tab-separated and trimmed: the place is the field's first character that is not white space.
    const std::shared_ptr<SmallLevel> level = _design.GetSmallLevelData(lv, stage);
    const std::u16string text = level ? level->TargetItemText() : std::u16string();
    size_t start = 0;
    // Each turn steps past one tab, so target 2 starts after the second tab.
    for (int k = 0; k < target && start != std::u16string::npos; ++k) {
        start = text.find(u'\t', start);
        if (start != std::u16string::npos) ++start;
    }
    // With too few tabs the place becomes the end of the text. The trim that follows stops at a
    // tab, so a blank field never points into the next one. For "A1", tab, " B2", target 1 starts
    // at offset 3 and is trimmed to 4.
    if (start == std::u16string::npos) start = text.size();
    while (start < text.size() && text[start] != u'\t' && unicode::IsWhiteSpaceOnly(text.substr(start, 1))) ++start;
    return TargetText(lv, stage, start);
}

std::string SourcePlace::TargetText(int lv, int stage, size_t offset) const {
    const std::shared_ptr<SmallLevel> level = _design.GetSmallLevelData(lv, stage);
    const std::u16string text = level ? level->TargetItemText() : std::u16string();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return StageFile(lv, stage, ".targets.tsv") + ":" + std::to_string(line) + ":" + std::to_string(column);
}

std::vector<std::string> CheckDesign(const LevelDesignData& design, const ItemConfig& items, const FindingPlace& place,
                                     bool validation) {
    std::vector<std::string> out;
    if (validation) {
        engine::Log log;
        // The validation reports through a log, so a sink collects its lines in the findings; it
        // is removed before the stage checks start.
        const int sink = log.AddSink([&out](const engine::LogLine& line) { out.push_back(line.text); });
        design.Validation(log);
        log.RemoveSink(sink);
    }
    for (int lv = 0; lv < design.GetLvLength(); ++lv) {
        // This skip must stay: StageChecker dereferences the level pointer.
        if (!design.levels[static_cast<size_t>(lv)]) continue;
        for (int stage = 0; stage < design.GetStageLength(lv); ++stage) {
            const std::shared_ptr<SmallLevel> level = design.GetSmallLevelData(lv, stage);
            if (!level) continue;
            // The validation's own line for spaces between targets, located where the space is.
            if (!validation) {
                const std::u16string& targets = level->TargetItemText();
                // Looks for the ordinary and the ideographic space and reports only the first one
                // found. A text of nothing but white space is left alone.
                const size_t space = targets.find_first_of(u" \u3000");
                if (space != std::u16string::npos && !unicode::IsWhiteSpaceOnly(targets))
                    out.push_back(place.TargetText(lv, stage, space) + ": targets are separated by tabs, not spaces");
            }
            StageChecker(design, items, place, lv, stage, out).Run();
        }
    }
    return out;
}

}  // namespace levels
