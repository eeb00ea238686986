/*
 * Reads, checks, queries and writes the level design: levels, their headers and their stages.
 * FromJson descends through ReadLevel to ReadHeader and ReadSmallLevel, and raises JsonFormatError
 * at the first value that breaks a shape or a limit; ToJson writes the same member names back.
 * PlayProblems then looks for what is well formed but cannot be played, and LoadResource treats
 * its first finding as a malformed file. The queries take 0-based level and stage numbers and
 * answer an empty, null or zero value for a place that does not exist. A cell or target text is
 * one character for the item type followed by an optional 1-based grade, and is decoded when asked
 * for.
 */
#include "config/LevelDesignData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "common/UnicodeWhiteSpace.h"
#include "config/AssetLimits.h"
#include "config/JsonAsset.h"
#include "config/JsonFormatError.h"
#include "config/JsonObjectReader.h"
#include "config/Utf16Text.h"
#include "engine/FloatText.h"
#include "engine/Log.h"

using namespace config;

namespace {

// A decimal 32-bit signed integer: white space around it and one leading sign allowed, nothing else.
std::optional<int32_t> ParseInt32(std::u16string_view text) {
    text = unicode::TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // Blank text and a lone sign end here, so neither reads as zero.
    if (text.empty()) return std::nullopt;
    // Summing in 64 bits and stopping just past the 32-bit range keeps the sum from overflowing,
    // however many digits follow. The bound is one above the largest int32_t because "-2147483648"
    // needs that magnitude.
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Without a minus sign the extra value let through above is too large, so "2147483648" is
    // refused here.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Reads a member as UTF-16, the form in which cells and table characters are compared; an absent
// member gives the empty text. LoadJsonAsset catches only JsonFormatError, so a decoding fault is
// raised again as one, with the member's place.
std::u16string ReadText(JsonObjectReader& reader, std::string_view key,
                        size_t maxLength = AssetLimits::kMaxTextLength) {
    std::u16string text;
    try {
        text = Utf8ToUtf16(reader.String(key));
    } catch (const Utf8DecodeError& e) {
        throw JsonFormatError(reader.PointerOf(key), e.what());
    }
    // Measured after the conversion, in UTF-16 code units: a character outside the basic plane
    // counts as two.
    if (text.size() > maxLength)
        throw JsonFormatError(reader.PointerOf(key), "longer than " + std::to_string(maxLength) + " characters");
    return text;
}

// Throws when `count` entries at `pointer` are more than `limit` allows.
void CheckCount(size_t count, size_t limit, const std::string& pointer, const char* what) {
    if (count > limit)
        throw JsonFormatError(pointer, std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) +
                                           " a level design may hold");
}

// A grade written as a number must be one from 1 to the largest grade: "A0", "A-1" and numbers past it (however
// many digits) are refused instead of read as the lowest grade. A grade that is not a number at all ("A", "Ax")
// is the lowest grade, as the cell syntax has it.
void CheckWrittenGrade(std::u16string_view cell, const std::string& pointer, const std::string& where) {
    cell = unicode::TrimWhiteSpace(cell);
    // A single character names an item type without a grade, so there is nothing to check.
    if (cell.size() < 2) return;
    std::u16string_view digits = unicode::TrimWhiteSpace(cell.substr(1));
    // The sign is dropped only to decide whether the rest is a number. The value is parsed below
    // with its sign, so "A+3" passes as 3 while "A-1" is seen as a number and refused.
    if (!digits.empty() && (digits.front() == u'+' || digits.front() == u'-')) digits.remove_prefix(1);
    if (digits.empty() || std::any_of(digits.begin(), digits.end(), [](char16_t c) { return c < u'0' || c > u'9'; }))
        return;
    // No value here means digits beyond 32 bits, which fail just as an out-of-range grade does:
    // "A256" passes, "A257" and "A99999999999" both raise.
    const std::optional<int32_t> grade = ParseInt32(cell.substr(1));
    if (grade && *grade >= 1 && *grade <= AssetLimits::kMaxWrittenGrade) return;
    // Dumping the cell as a JSON string puts it in quotes and escapes the control characters in
    // it.
    throw JsonFormatError(pointer, where + ": " + nlohmann::json(Utf16ToUtf8(cell)).dump() +
                                       " does not write a grade from 1 to " +
                                       std::to_string(AssetLimits::kMaxWrittenGrade));
}

// Checks a stage after its texts are set, since the grid and the targets come from them. The first
// row gives the width, here as in GetStageSize and GetLayoutString, which relies on rows of equal
// width. The size is checked before the cells, so an oversized grid is reported as such and not by
// one of its grades.
void CheckStage(SmallLevel& stage, const std::string& pointer) {
    const auto& grid = stage.Layout();
    const size_t rows = grid.size();
    const size_t columns = rows == 0 ? 0 : grid[0].size();
    if (columns > AssetLimits::kMaxGridColumns || rows > AssetLimits::kMaxGridRows)
        throw JsonFormatError(JsonPointerChild(pointer, "layoutText"),
                              "a grid of " + std::to_string(columns) + " columns by " + std::to_string(rows) +
                                  " rows; a stage holds at most " + std::to_string(AssetLimits::kMaxGridColumns) +
                                  " x " + std::to_string(AssetLimits::kMaxGridRows));
    // Messages count rows and columns from 1, as an author would, while the indexes start at 0.
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < columns; ++x)
            CheckWrittenGrade(grid[y][x], JsonPointerChild(pointer, "layoutText"),
                              "row " + std::to_string(y + 1) + " column " + std::to_string(x + 1));
    const auto& targets = stage.RescueTargetItems();
    CheckCount(targets.size(), AssetLimits::kMaxTargets, JsonPointerChild(pointer, "targetItemText"), "targets");
    for (size_t i = 0; i < targets.size(); ++i)
        CheckWrittenGrade(targets[i], JsonPointerChild(pointer, "targetItemText"), "target " + std::to_string(i + 1));
}

// Floats written as their shortest form, so that 0.1f reads "0.1" in the asset and not 0.10000000149011612.
nlohmann::json FloatJson(float value) { return std::stod(engine::ShortestFloatText(value)); }

nlohmann::json Vec3Json(const glm::vec3& v) {
    return nlohmann::json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

// A null row is kept as an empty optional, so the later rows keep their places and ToJson can
// write the null back.
std::optional<ItemTypeDefine> ReadItemTypeDefine(const nlohmann::json& json, const std::string& pointer) {
    if (json.is_null()) return std::nullopt;
    JsonObjectReader reader(json, pointer);
    const std::u16string character = ReadText(reader, "settingChar", AssetLimits::kMaxNameLength);
    // Lookups compare a single char16_t, so a character that takes two code units, as many emoji
    // do, could never match and is refused here.
    if (character.size() != 1)
        throw JsonFormatError(reader.PointerOf("settingChar"), "expected exactly one character (one UTF-16 code unit)");
    // An absent type is read as the name "Undefined", unlike the item configuration, where the
    // type must be written.
    const std::string typeName = reader.String("itemType", "Undefined");
    const std::optional<eMergeItemType> type = MergeItemTypeFromName(typeName);
    if (!type) throw JsonFormatError(reader.PointerOf("itemType"), "unknown item type \"" + typeName + "\"");
    reader.RejectUnknownMembers();
    return ItemTypeDefine(character[0], *type);
}

// A vector that is left out reads as zero, so a partly filled object is accepted.
LvPositionSettings ReadLvPositionSettings(const nlohmann::json& json, const std::string& pointer) {
    JsonObjectReader reader(json, pointer);
    LvPositionSettings settings;
    settings.SetCharacterMargin(reader.Vec3("characterMargin"))
        .SetCharacterOffset(reader.Vec3("characterOffset"))
        .SetBuildingZeroOffset(reader.Vec3("buildingZeroOffset"))
        .SetBuildingZeroRotation(reader.Vec3("buildingZeroRotation"));
    reader.RejectUnknownMembers();
    return settings;
}

SmallLvPositions ReadSmallLvPositions(const nlohmann::json& json, const std::string& pointer) {
    JsonObjectReader reader(json, pointer);
    SmallLvPositions positions;
    positions.SetCameraWorldPosition(reader.Vec3("cameraWorldPosition"))
        .SetOffsetPosition(reader.Vec3("offsetPosition"))
        .SetBackgroundOffset(reader.Vec3("backgroundOffset"));
    reader.RejectUnknownMembers();
    return positions;
}

// An absent or null header leaves the level without one; the placement queries then answer zero
// vectors, and PlayProblems reports the missing scene name.
std::shared_ptr<LargeLevelHeader> ReadHeader(const nlohmann::json* json, const std::string& pointer) {
    if (!json) return nullptr;
    JsonObjectReader reader(*json, pointer);
    auto header = std::make_shared<LargeLevelHeader>();
    const std::string sceneName = reader.String("sceneFileName");
    const std::optional<std::string> sceneRef = reader.OptionalString("sceneFileRef");
    // The scene name is wrapped in an optional only to give both pairs the same type, so that one
    // check serves both; an absent scene link is passed over.
    for (const auto& [key, name] :
         {std::pair{"sceneFileName", std::optional(sceneName)}, std::pair{"sceneFileRef", sceneRef}})
        if (name && name->size() > AssetLimits::kMaxNameLength)
            throw JsonFormatError(reader.PointerOf(key),
                                  "longer than " + std::to_string(AssetLimits::kMaxNameLength) + " bytes");
    header->SetSceneFileRef(sceneRef).SetSceneName(sceneName);
    // Rows go straight into the table because AddItemTypes takes plain pairs of character and
    // type, which cannot express a null row.
    if (const nlohmann::json* rows = reader.FindArray("itemTypeDefines")) {
        CheckCount(rows->size(), AssetLimits::kMaxCharacters, reader.PointerOf("itemTypeDefines"), "characters");
        for (size_t i = 0; i < rows->size(); ++i)
            header->itemTypeDefines.push_back(
                ReadItemTypeDefine((*rows)[i], JsonPointerChild(reader.PointerOf("itemTypeDefines"), i)));
    }
    if (const nlohmann::json* settings = reader.FindObject("lvPositionSettings"))
        header->SetLvPositionSettings(ReadLvPositionSettings(*settings, reader.PointerOf("lvPositionSettings")));
    // The number of placements is not compared with the number of stages; the limit is the same,
    // but the two lists may differ in length.
    if (const nlohmann::json* stages = reader.FindArray("smallLvPositions")) {
        CheckCount(stages->size(), AssetLimits::kMaxStagesPerLevel, reader.PointerOf("smallLvPositions"),
                   "stage placements");
        for (size_t i = 0; i < stages->size(); ++i)
            header->AddSmallLevelPositions(
                ReadSmallLvPositions((*stages)[i], JsonPointerChild(reader.PointerOf("smallLvPositions"), i)));
    }
    reader.RejectUnknownMembers();
    return header;
}

// A null stage keeps its place in the list, so the numbers of the stages after it do not shift.
// Unknown members are refused before CheckStage, so a misspelt member is reported ahead of any
// fault in the grid.
std::shared_ptr<SmallLevel> ReadSmallLevel(const nlohmann::json& json, const std::string& pointer) {
    if (json.is_null()) return nullptr;
    JsonObjectReader reader(json, pointer);
    auto stage = std::make_shared<SmallLevel>();
    stage->SetTargetItemText(ReadText(reader, "targetItemText")).SetSeparatedText(ReadText(reader, "layoutText"));
    reader.RejectUnknownMembers();
    CheckStage(*stage, pointer);
    return stage;
}

// A level's number is its index in the list, so a null level is kept as a null pointer instead of
// being dropped. A level without a stage list is accepted here and left for PlayProblems to
// report.
std::shared_ptr<LargeLevels> ReadLevel(const nlohmann::json& json, const std::string& pointer) {
    if (json.is_null()) return nullptr;
    JsonObjectReader reader(json, pointer);
    auto level = std::make_shared<LargeLevels>();
    level->SetLargeLevelHeader(ReadHeader(reader.FindObject("largeLevelHeader"), reader.PointerOf("largeLevelHeader")));
    if (const nlohmann::json* stages = reader.FindArray("smallLevels")) {
        CheckCount(stages->size(), AssetLimits::kMaxStagesPerLevel, reader.PointerOf("smallLevels"), "stages");
        for (size_t i = 0; i < stages->size(); ++i)
            level->AddSmallLevel(ReadSmallLevel((*stages)[i], JsonPointerChild(reader.PointerOf("smallLevels"), i)));
    }
    reader.RejectUnknownMembers();
    return level;
}

// The counterpart of ReadHeader. The member names must stay the same in both, as the reader
// refuses names it does not ask for. Missing placement settings are written as null, which the
// reader takes as absent.
nlohmann::json HeaderJson(const LargeLevelHeader& header) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : header.itemTypeDefines) {
        if (!row) {
            rows.push_back(nullptr);
            continue;
        }
        // nlohmann::json turns a brace list whose inner lists are pairs starting with a text into
        // an object, so this adds one object per row, not nested arrays.
        rows.push_back({{"settingChar", Utf16ToUtf8(std::u16string(1, row->settingChar))},
                        {"itemType", std::string(MergeItemTypeName(row->itemType))}});
    }
    nlohmann::json settings = nullptr;
    if (const auto& s = header.lvPositionSettings)
        settings = {{"characterMargin", Vec3Json(s->characterMargin)},
                    {"characterOffset", Vec3Json(s->characterOffset)},
                    {"buildingZeroOffset", Vec3Json(s->buildingZeroOffset)},
                    {"buildingZeroRotation", Vec3Json(s->buildingZeroRotation)}};
    nlohmann::json stages = nlohmann::json::array();
    for (const auto& p : header.smallLvPositions)
        stages.push_back({{"cameraWorldPosition", Vec3Json(p.cameraWorldPosition)},
                          {"offsetPosition", Vec3Json(p.offsetPosition)},
                          {"backgroundOffset", Vec3Json(p.backgroundOffset)}});
    nlohmann::json out;
    out["sceneFileRef"] = header.sceneFileRef ? nlohmann::json(*header.sceneFileRef) : nlohmann::json(nullptr);
    out["sceneFileName"] = header.sceneFileName;
    out["itemTypeDefines"] = std::move(rows);
    out["lvPositionSettings"] = std::move(settings);
    out["smallLvPositions"] = std::move(stages);
    return out;
}

}  // namespace

// Loaded stages have at most 16 targets, so 64 places let GetRescueItems fill its scratch list
// without growing it.
LevelDesignData::LevelDesignData() { _listTemp.reserve(64); }

// Answers null both for a number outside the list and for a null level, so callers need one test.
// The pointer is borrowed from `levels` and must not be kept across SetLevels.
const LargeLevels* LevelDesignData::Level(int lv) const {
    if (lv < 0 || lv >= GetLvLength()) return nullptr;
    return levels[static_cast<size_t>(lv)].get();
}

const LargeLevelHeader* LevelDesignData::Header(int lv) const {
    const LargeLevels* level = Level(lv);
    return level ? level->GetHeaderData().get() : nullptr;
}

// The range is tested here as well as in Level to keep two answers apart: an empty name for a
// number outside the list, and no value for a level that is null or has no header.
std::optional<std::string> LevelDesignData::GetSceneName(int index) const {
    if (index < 0 || index >= GetLvLength()) return std::string();
    const LargeLevels* level = Level(index);
    return level ? level->GetSceneName() : std::nullopt;
}

int LevelDesignData::GetStageLength(int lv) const {
    const LargeLevels* level = Level(lv);
    return level ? level->SmallLevelLength() : 0;
}

std::shared_ptr<SmallLevel> LevelDesignData::GetSmallLevelData(int lv, int smallLv) const {
    const LargeLevels* level = Level(lv);
    return level ? level->GetSmallLevelData(smallLv) : nullptr;
}

// Gives columns as x and rows as y. A grid of fewer than two cells counts as no stage: one cell
// answers (0, 0), while two cells in one row answer (2, 1).
glm::ivec2 LevelDesignData::GetStageSize(int lv, int stage) const {
    const std::shared_ptr<SmallLevel> data = GetSmallLevelData(lv, stage);
    if (!data) return {0, 0};
    const SmallLevel::Grid& grid = data->Layout();
    const size_t rows = grid.size();
    const size_t columns = rows ? grid[0].size() : 0;
    if (rows * columns < 2) return {0, 0};
    return {static_cast<int>(columns), static_cast<int>(rows)};
}

// x is the column and y the row. Negative values are turned away before the casts, which would
// make them huge. The row is tested before the column, so grid[0] is read only when the grid has a
// row.
std::u16string LevelDesignData::GetLayoutString(int lv, int stage, int x, int y) const {
    const std::shared_ptr<SmallLevel> data = GetSmallLevelData(lv, stage);
    if (!data || x < 0 || y < 0) return {};
    const SmallLevel::Grid& grid = data->Layout();
    if (static_cast<size_t>(y) >= grid.size() || static_cast<size_t>(x) >= grid[0].size()) return {};
    return grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

// The pointer leads into the stage, which `levels` keeps alive after the local shared pointer is
// gone. It holds only as long as that stage stays in the design unchanged.
const std::vector<std::u16string>* LevelDesignData::GetRescueTargetStringArray(int lv, int stage) const {
    const std::shared_ptr<SmallLevel> data = GetSmallLevelData(lv, stage);
    return data ? &data->RescueTargetItems() : nullptr;
}

// Only the first character chooses the type, through the level's own table, so the same letter may
// mean different items in two levels. The blank test also covers the empty text, which has no
// front() to read.
std::shared_ptr<const ItemData> LevelDesignData::GetItemDataFromLayoutString(const ItemConfig* itemConfig, int lv,
                                                                             std::u16string_view layoutString) const {
    const LargeLevels* level = Level(lv);
    if (!level || !itemConfig || unicode::IsWhiteSpaceOnly(layoutString)) return nullptr;
    eMergeItemType type = eMergeItemType::Undefined;
    if (!level->GetItemTypeFromLayoutString(layoutString.front(), type)) return nullptr;
    return itemConfig->GetDataFromItemType(type);
}

// Turns the written 1-based grade into a 0-based one: "A3" gives 2, while "A" and "Ax" give 0.
// Files with "A0" or "A300" are refused on loading, but a design built through SetLevels is not
// checked, so those are clamped here to 0 and 255. Subtracting in 64 bits keeps the lowest int32_t
// from overflowing.
uint8_t LevelDesignData::GetGradeFromLayoutString(std::u16string_view layoutString) {
    if (layoutString.size() < 2 || unicode::IsWhiteSpaceOnly(layoutString)) return 0;
    const std::optional<int32_t> written = ParseInt32(layoutString.substr(1));
    if (!written) return 0;
    // Written grades past 256 stay at the top grade an 8-bit value holds instead of wrapping round to 0.
    return static_cast<uint8_t>(std::clamp(*written - int64_t{1}, int64_t{0}, int64_t{255}));
}

// A grade the type does not have answers DontUse, so a target may ask for a grade past the
// configured ones without reading outside the list.
eLinkLogicType LevelDesignData::GetLogicTypeFromItemData(const ItemData* itemData, int grade) {
    if (!itemData || grade < 0 || static_cast<size_t>(grade) >= itemData->gradeData.size())
        return eLinkLogicType::DontUse;
    return itemData->gradeData[static_cast<size_t>(grade)].specificLogic;
}

LevelDesignData::CellItem LevelDesignData::GetItemData(const ItemConfig* itemConfig, int lv, int smallLv, int x,
                                                       int y) const {
    const std::u16string s = GetLayoutString(lv, smallLv, x, y);
    if (unicode::IsWhiteSpaceOnly(s)) return {};
    std::shared_ptr<const ItemData> data = GetItemDataFromLayoutString(itemConfig, lv, s);
    if (!data) return {};
    // Values in a brace list are evaluated from left to right, so the type is read before `data`
    // is moved from. Putting the pointer first would read through an emptied one.
    return {data->itemType, GetGradeFromLayoutString(s), std::move(data)};
}

// No value means that the stage is missing or has no target fields; an empty list means that it
// has fields but none of them names a configured item. Although const, the method fills the shared
// `_listTemp`, so calls on one design must not overlap.
std::optional<std::vector<LevelDesignData::RescueItem>> LevelDesignData::GetRescueItems(const ItemConfig* itemConfig,
                                                                                        int lv, int smallLv) const {
    const std::vector<std::u16string>* fields = GetRescueTargetStringArray(lv, smallLv);
    if (!fields || fields->empty()) return std::nullopt;
    _listTemp.clear();
    for (const std::u16string& field : *fields) {
        const std::shared_ptr<const ItemData> data = GetItemDataFromLayoutString(itemConfig, lv, field);
        // Fields that resolve to no item are left out, so a position in the result may differ from
        // the position in the target text.
        if (!data) continue;
        const uint8_t grade = GetGradeFromLayoutString(field);
        _listTemp.push_back({data->itemType, grade, GetLogicTypeFromItemData(data.get(), grade)});
    }
    // The caller gets a copy, so a later call that refills the scratch list does not change an
    // earlier answer.
    return _listTemp;
}

// This and the placement getters below go through Header, so an unknown level, a null level and a
// level without a header all give the zero vector. A caller cannot tell that from a zero written
// in the design.
glm::vec3 LevelDesignData::GetStageOffsetPosition(int lv, int smallLv) const {
    const LargeLevelHeader* header = Header(lv);
    return header ? header->GetStageOffsetPosition(smallLv) : glm::vec3(0);
}

glm::vec3 LevelDesignData::GetCameraOffsetPosition(int lv, int smallLv) const {
    const LargeLevelHeader* header = Header(lv);
    return header ? header->GetCameraOffsetPosition(smallLv) : glm::vec3(0);
}

glm::vec3 LevelDesignData::GetBackgroundOffset(int lv, int smallLv) const {
    const LargeLevelHeader* header = Header(lv);
    return header ? header->GetBackgroundOffsetPosition(smallLv) : glm::vec3(0);
}

glm::vec3 LevelDesignData::GetCharacterOffset(int lv) const {
    const LargeLevelHeader* header = Header(lv);
    return header ? header->GetCharacterOffset() : glm::vec3(0);
}

glm::vec3 LevelDesignData::GetCharacterMargin(int lv) const {
    const LargeLevelHeader* header = Header(lv);
    return header ? header->GetCharacterMargin() : glm::vec3(0);
}

glm::vec3 LevelDesignData::GetBuildingZeroOffset(int lv) const {
    const LargeLevelHeader* header = Header(lv);
    return header ? header->GetBuildingZeroOffset() : glm::vec3(0);
}

glm::vec3 LevelDesignData::GetBuildingZeroRotation(int lv) const {
    const LargeLevelHeader* header = Header(lv);
    return header ? header->GetBuildingZeroRotation() : glm::vec3(0);
}

// Replaces the whole list and checks nothing: null levels are allowed, and the limits apply only
// to designs read through FromJson.
LevelDesignData& LevelDesignData::SetLevels(std::vector<std::shared_ptr<LargeLevels>> levelDataArray) {
    levels = std::move(levelDataArray);
    return *this;
}

// Writes its findings to the log and goes on, changing nothing. It looks at the scene link,
// whereas PlayProblems looks at the scene name, so a level can pass one and not the other.
void LevelDesignData::Validation(engine::Log& log) const {
    for (size_t i = 0; i < levels.size(); ++i) {
        const LargeLevels* level = levels[i].get();
        if (!level) continue;
        // A level without a header has no scene link either.
        const std::optional<std::string> ref = level->SceneFileRef();
        if (!ref || ref->empty()) {
            log.Error("<color=#FFCC00><b>SceneFileRef is Empty</b></color>[" + std::to_string(i) + "]");
            // A level without a scene link gets this one message, and its stages are not
            // validated.
            continue;
        }
        level->ValidationSmallLv(log, static_cast<int>(i));
    }
}

// Collects the problems instead of raising the first, so a caller can show them together. Each
// carries the place it was found: a null second stage in the third level is
// "/levels/2/smallLevels/1".
std::vector<JsonFormatError> LevelDesignData::PlayProblems() const {
    std::vector<JsonFormatError> problems;
    if (levels.empty()) problems.emplace_back("/levels", "the design holds no levels");
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string pointer = JsonPointerChild("/levels", i);
        const LargeLevels* level = levels[i].get();
        if (!level) {
            problems.emplace_back(pointer, "the level is null, so it has no stages");
            // The checks below read through `level`, so a null level must stop here.
            continue;
        }
        const std::optional<std::string> scene = level->GetSceneName();
        if (!scene || scene->empty())
            problems.emplace_back(JsonPointerChild(JsonPointerChild(pointer, "largeLevelHeader"), "sceneFileName"),
                                  "the level names no scene to be shown in");
        if (level->smallLevels.empty())
            problems.emplace_back(JsonPointerChild(pointer, "smallLevels"), "the level has no stages");
        for (size_t s = 0; s < level->smallLevels.size(); ++s)
            if (!level->smallLevels[s])
                problems.emplace_back(JsonPointerChild(JsonPointerChild(pointer, "smallLevels"), s),
                                      "the stage is null");
    }
    return problems;
}

// A file without a level list reads as an empty design, and null levels and stages pass too. Only
// PlayProblems objects to these, so whoever calls this or FromText directly has to ask it.
LevelDesignData LevelDesignData::FromJson(const nlohmann::json& json) {
    JsonObjectReader reader(json, "");
    std::vector<std::shared_ptr<LargeLevels>> read;
    if (const nlohmann::json* entries = reader.FindArray("levels")) {
        CheckCount(entries->size(), AssetLimits::kMaxLevels, reader.PointerOf("levels"), "levels");
        for (size_t i = 0; i < entries->size(); ++i)
            read.push_back(ReadLevel((*entries)[i], JsonPointerChild(reader.PointerOf("levels"), i)));
    }
    reader.RejectUnknownMembers();
    LevelDesignData data;
    data.SetLevels(std::move(read));
    return data;
}

LevelDesignData LevelDesignData::FromText(std::string_view text) { return FromJson(ParseJsonText(text)); }

// Writes what FromJson reads. Null levels and stages are written as null, so the numbers of those
// after them survive a round trip. Stages are saved as their two source texts, from which the grid
// and the targets are built again on reading.
nlohmann::json LevelDesignData::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& level : levels) {
        if (!level) {
            out.push_back(nullptr);
            continue;
        }
        nlohmann::json stages = nlohmann::json::array();
        for (const auto& stage : level->smallLevels) {
            if (!stage) {
                stages.push_back(nullptr);
                continue;
            }
            stages.push_back({{"targetItemText", Utf16ToUtf8(stage->TargetItemText())},
                              {"layoutText", Utf16ToUtf8(stage->LayoutText())}});
        }
        nlohmann::json entry;
        entry["largeLevelHeader"] =
            level->largeLevelHeader ? HeaderJson(*level->largeLevelHeader) : nlohmann::json(nullptr);
        entry["smallLevels"] = std::move(stages);
        out.push_back(std::move(entry));
    }
    return {{"levels", std::move(out)}};
}

// The check runs inside LoadJsonAsset's try block, so a design that cannot be played is reported
// like a malformed file and replaced by an empty one. Only the first problem is raised; the thrown
// object is a copy, so it outlives the local list.
std::shared_ptr<LevelDesignData> LevelDesignData::LoadResource(engine::Resources& resources, const std::string& path) {
    return LoadJsonAsset<LevelDesignData>(resources, path, "LevelDesignData", [](const LevelDesignData& design) {
        const std::vector<JsonFormatError> problems = design.PlayProblems();
        if (!problems.empty()) throw problems.front();
    });
}
