/*
 * Gathers everything a designer should fix into one list of lines. The design's own validation
 * runs first, its log lines captured as findings; then a short-lived StageChecker goes over each
 * stage that exists and appends to the same list. Within a stage, the layout cells and target
 * texts are checked before the number of targets, and the costly search for a win runs only if
 * those steps added nothing.
 */
#include "tools/levels/DesignerCheck.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "common/UnicodeWhiteSpace.h"
#include "config/Utf16Text.h"
#include "engine/Log.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"

namespace levels {

namespace {

// A cell or character as a quoted JSON string, so that tabs, carriage returns and spaces show.
std::string Quoted(std::u16string_view text) { return nlohmann::json(config::Utf16ToUtf8(text)).dump(); }

// Grades are counted from 1 for the reader. A type without grades has its own wording, since the
// range would otherwise read "1 to 0".
std::string GradeRange(const ItemData& data) {
    const std::string type(config::MergeItemTypeName(data.itemType));
    if (data.gradeData.empty()) return type + " has no grades";
    return type + " has grades 1 to " + std::to_string(data.gradeData.size());
}

// Checks one stage, with level and stage counted from 0. It keeps references to the design, the
// items and the list, so all three must outlive it, and the level's entry must not be null.
class StageChecker {
public:
    StageChecker(const LevelDesignData& design, const ItemConfig& items, int lv, int stage,
                 std::vector<std::string>& out)
        : _design(design), _items(items), _lv(lv), _stage(stage), _out(out) {}

    void Run() {
        // The list already holds lines from validation and earlier stages, so only growth beyond
        // this size means that this stage has a fault.
        const size_t findingsBefore = _out.size();
        const glm::ivec2 size = _design.GetStageSize(_lv, _stage);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                CheckCell(Where() + " row " + std::to_string(y + 1) + " column " + std::to_string(x + 1),
                          _design.GetLayoutString(_lv, _stage, x, y), false);
        // The raw texts may be absent, which the loop condition covers. The count further down
        // uses the resolved targets instead, so texts that were dropped do not count towards it.
        const std::vector<std::u16string>* fields = _design.GetRescueTargetStringArray(_lv, _stage);
        for (size_t i = 0; fields && i < fields->size(); ++i)
            CheckCell(Where() + " target " + std::to_string(i + 1), (*fields)[i], true);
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
        const StageSolution solved = SolveStage(StagePuzzle::FromDesign(_design, _items, _lv, _stage));
        // Tested before winnable, because a search that gave up has not shown that no win exists.
        if (!solved.complete)
            _out.push_back(Where() + ": too many positions to prove it can be won (gave up after " +
                           std::to_string(solved.positions) + ")");
        else if (!solved.winnable)
            _out.push_back(Where() + ": cannot be won: none of its " + std::to_string(solved.positions) +
                           " reachable positions leads to a rescue of every target");
    }

    std::string Where() const { return "level " + std::to_string(_lv + 1) + " stage " + std::to_string(_stage + 1); }

    // A blank layout cell is no item; in a layout a character may also stand for no item (Undefined), but a
    // target that names no item is dropped, so there it is an error.
    void CheckCell(const std::string& where, const std::u16string& cell, bool isTarget) {
        // Blank texts leave here, before the first character is taken to look up the type.
        if (unicode::IsWhiteSpaceOnly(cell)) return;
        const std::string prefix = where + ": " + Quoted(cell) + ": ";
        const std::u16string character(1, cell.front());
        eMergeItemType type = eMergeItemType::Undefined;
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
        // The grade from the text counts from 0: with three grades, 0 to 2 pass and 3 is the first
        // one reported.
        if (LevelDesignData::GetGradeFromLayoutString(cell) >= data->gradeData.size())
            _out.push_back(prefix + "grade beyond the type's grades: " + GradeRange(*data));
    }

    const LevelDesignData& _design;
    const ItemConfig& _items;
    int _lv;
    int _stage;
    std::vector<std::string>& _out;
};

}  // namespace

std::vector<std::string> CheckDesign(const LevelDesignData& design, const ItemConfig& items) {
    std::vector<std::string> out;
    engine::Log log;
    // The sink writes straight into the result list, which puts the validation's lines ahead of
    // the stage findings. It is removed once validation is done.
    const int sink = log.AddSink([&out](const engine::LogLine& line) { out.push_back(line.text); });
    design.Validation(log);
    log.RemoveSink(sink);
    for (int lv = 0; lv < design.GetLvLength(); ++lv) {
        // A design can hold empty level entries. Skipping them here is what lets CheckCell
        // dereference the level without a test of its own.
        if (!design.levels[static_cast<size_t>(lv)]) continue;
        for (int stage = 0; stage < design.GetStageLength(lv); ++stage)
            if (design.GetSmallLevelData(lv, stage)) StageChecker(design, items, lv, stage, out).Run();
    }
    return out;
}

}  // namespace levels
