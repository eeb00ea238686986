/*
 * Builds a LevelDesignData from a tree of level folders and stops at the first fault with a
 * ToolError. ReadLevelSources sorts the folders and hands each to ReadLevel, which reads
 * level.json, then pairs up the stage files, then checks that both give the same number of stages
 * before it loads any stage text. Faults inside the JSON are raised as JsonFormatError with a
 * location, and ReadLevelFile turns them into ToolError with the file name. Placements and stage
 * files are matched by position alone, so the order of both matters.
 */
#include "authoring/LevelSources.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "authoring/FileText.h"
#include "authoring/ToolError.h"
#include "config/JsonFormatError.h"
#include "config/JsonObjectReader.h"
#include "config/Utf16Text.h"

namespace levels {

namespace {

namespace fs = std::filesystem;
using config::JsonFormatError;
using config::JsonObjectReader;
using config::JsonPointerChild;

// An empty path means that the file has not been found; FindStageFiles returns only entries with
// both paths set.
struct StageFiles {
    fs::path layout;
    fs::path targets;
};

// A missing array gives an empty table. Rows keep their order, and each one must be a pair of
// strings.
LargeLevelHeader::ItemTypeMap ReadCharacters(const nlohmann::json* rows, const std::string& pointer) {
    LargeLevelHeader::ItemTypeMap table;
    if (!rows) return table;
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string at = JsonPointerChild(pointer, i);
        const nlohmann::json& row = (*rows)[i];
        if (!row.is_array() || row.size() != 2 || !row[0].is_string() || !row[1].is_string())
            throw JsonFormatError(at, "expected [\"character\", \"ItemType\"]");
        const std::u16string character = config::Utf8ToUtf16(row[0].get<std::string>());
        // The limit is one UTF-16 code unit, so a character outside the Basic Multilingual Plane,
        // which takes two, is refused although it looks like one.
        if (character.size() != 1)
            throw JsonFormatError(JsonPointerChild(at, 0), "expected exactly one character (one UTF-16 code unit)");
        const std::string typeName = row[1].get<std::string>();
        const std::optional<eMergeItemType> type = config::MergeItemTypeFromName(typeName);
        if (!type) throw JsonFormatError(JsonPointerChild(at, 1), "unknown item type \"" + typeName + "\"");
        // A repeated character could never be reached: lookups stop at its first row.
        const auto earlier =
            std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == character[0]; });
        // Each earlier row has either added one entry or thrown, so an entry's index in the table
        // is also its row number in the JSON, and the message can point at the first use.
        if (earlier != table.end())
            throw JsonFormatError(JsonPointerChild(at, 0),
                                  "character \"" + row[0].get<std::string>() + "\" is already in the table at " +
                                      JsonPointerChild(pointer, static_cast<size_t>(earlier - table.begin())));
        table.emplace_back(character[0], *type);
    }
    return table;
}

std::string VectorText(const glm::vec3& v) {
    // As a designer writes it: [-10, 0, 0], never -0.
    const auto number = [](float x) { return fmt::format("{:g}", x == 0.0f ? 0.0f : x); };
    return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]";
}

// A stage's camera and background follow from where it stands: stage N (from 0) at x = kStageSpacing N. A value
// off that place would leave the stage without its characters, so an explicit one must be the one expected.
glm::vec3 PlacedVector(JsonObjectReader& reader, std::string_view key, const glm::vec3& expected, size_t stage) {
    // A key that is left out is no error: the derived place is used.
    if (!reader.Find(key)) return expected;
    const glm::vec3 given = reader.Vec3(key);
    // The comparison is exact. That works because the expected values are whole multiples of the
    // spacing, which a float holds exactly at these sizes.
    if (given != expected)
        throw JsonFormatError(reader.PointerOf(key), VectorText(given) + " is off stage " + std::to_string(stage + 1) +
                                                         "'s place: expected " + VectorText(expected) +
                                                         " (stages stand " + std::to_string(kStageSpacing) +
                                                         " apart; leave it out to have it derived)");
    return given;
}

SmallLvPositions ReadStagePlacement(const nlohmann::json& json, const std::string& pointer, size_t stage) {
    JsonObjectReader reader(json, pointer);
    // The camera takes the negative and the background the positive value: stage index 2 expects
    // the camera at x = -20 and the background at x = 20. For index 0 the camera's x is -0, which
    // compares equal to a written 0.
    const float x = static_cast<float>(kStageSpacing) * static_cast<float>(stage);
    SmallLvPositions positions;
    positions.SetCameraWorldPosition(PlacedVector(reader, "camera", {-x, 0, 0}, stage))
        .SetOffsetPosition(reader.Vec3("offset"))
        .SetBackgroundOffset(PlacedVector(reader, "background", {x, 0, 0}, stage));
    reader.RejectUnknownMembers();
    return positions;
}

// "line L, column C" of a JSON syntax error, as FILE:L:C for editors; other places stay JSON pointers.
ToolError LocatedJsonError(const fs::path& file, const JsonFormatError& e) {
    static const std::regex lineColumn(R"(line ([0-9]+), column ([0-9]+))");
    std::smatch m;
    if (std::regex_match(e.Location(), m, lineColumn))
        return ToolError(file.string() + ":" + m[1].str() + ":" + m[2].str(), e.Message());
    return ToolError(file.string(), e.what());
}

// Carries the number of placements along with the header, so that ReadLevel can compare it with
// the stage files found.
struct LevelFile {
    std::shared_ptr<LargeLevelHeader> header;
    size_t stagePlacements = 0;
};

// The set is ordered, so the names are listed alphabetically whatever order they were added in.
std::string SceneList(const std::set<std::string>& scenes) {
    std::string list;
    for (const std::string& name : scenes) list += (list.empty() ? "" : ", ") + name;
    return list;
}

LevelFile ReadLevelFile(const fs::path& file, const std::set<std::string>& scenes) {
    // Read outside the try block: its errors are already ToolErrors that name the file and need no
    // translation.
    const std::string text = ReadUtf8File(file);
    try {
        const nlohmann::json json = config::ParseJsonText(text);
        JsonObjectReader reader(json, "");
        auto header = std::make_shared<LargeLevelHeader>();
        const std::optional<std::string> scene = reader.OptionalString("scene");
        // The scene is read as optional but is required here, so that the message can list the
        // names to choose from.
        if (!scene) throw JsonFormatError(reader.PointerOf("scene"), "no scene: name one of " + SceneList(scenes));
        if (!scenes.count(*scene))
            throw JsonFormatError(reader.PointerOf("scene"),
                                  "unknown scene \"" + *scene + "\": the game has " + SceneList(scenes));
        header->SetSceneFileRef(scene).SetSceneName(*scene);
        header->AddItemTypes(ReadCharacters(reader.FindArray("characters"), reader.PointerOf("characters")));
        LvPositionSettings settings;
        settings.SetCharacterMargin(reader.Vec3("characterMargin"))
            .SetCharacterOffset(reader.Vec3("characterOffset"))
            .SetBuildingZeroOffset(reader.Vec3("buildingZeroOffset"))
            .SetBuildingZeroRotation(reader.Vec3("buildingZeroRotation"));
        header->SetLvPositionSettings(settings);
        size_t placements = 0;
        // Without this array the count stays 0, which ReadLevel then refuses, since a level has at
        // least one stage. So every stage needs an entry, even one that leaves out its camera and
        // background.
        if (const nlohmann::json* stages = reader.FindArray("stages")) {
            // The index serves both as the place in the JSON and as the stage number from which
            // the positions are derived.
            for (size_t i = 0; i < stages->size(); ++i)
                header->AddSmallLevelPositions(
                    ReadStagePlacement((*stages)[i], JsonPointerChild(reader.PointerOf("stages"), i), i));
            placements = stages->size();
        }
        reader.RejectUnknownMembers();
        return {header, placements};
    } catch (const JsonFormatError& e) {
        throw LocatedJsonError(file, e);
    } catch (const config::Utf8DecodeError& e) {
        throw ToolError(file.string(), e.what());
    }
}

// stageN.tsv and stageN.targets.tsv for N = 1, 2, ... without gaps.
std::vector<StageFiles> FindStageFiles(const fs::path& folder) {
    static const std::regex stageName(R"(stage([0-9]+)(\.targets)?\.tsv)");
    // Directory entries come in no fixed order. The map sorts them by number, so stage 10 follows
    // stage 9 and not stage 1.
    std::map<unsigned long, StageFiles> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, stageName)) {
            // A near miss such as "stageA.tsv" is an error, because skipping it would silently
            // lose a stage. Names without that beginning and ending, such as "notes.txt", are
            // ignored.
            if (name.starts_with("stage") && name.ends_with(".tsv"))
                throw ToolError(entry.path().string(),
                                "not a stage file name (stageN.tsv or stageN.targets.tsv, N from 1)");
            continue;
        }
        // The first test refuses both "0" and "01", so two spellings cannot share a number. The
        // limit of six digits keeps std::stoul within range.
        if (m[1].str().front() == '0' || m[1].str().size() > 6)
            throw ToolError(entry.path().string(), "stages are numbered 1, 2, 3 ... without leading zeros");
        // The first of a stage's two files to turn up creates the entry and the other fills it in,
        // whichever comes first.
        StageFiles& files = found[std::stoul(m[1].str())];
        (m[2].matched ? files.targets : files.layout) = entry.path();
    }
    std::vector<StageFiles> stages;
    for (const auto& [number, files] : found) {
        const std::string stage = "stage" + std::to_string(number);
        // Numbers arrive in ascending order, so each must be one more than the stages collected so
        // far. With files for 1 and 3, number 3 meets one collected stage and stage2.tsv is
        // reported missing.
        if (number != stages.size() + 1)
            throw ToolError(folder.string(),
                            "stage" + std::to_string(stages.size() + 1) + ".tsv is missing before " +
                                (files.layout.empty() ? files.targets : files.layout).filename().string());
        if (files.layout.empty()) throw ToolError(folder.string(), stage + ".targets.tsv has no " + stage + ".tsv");
        if (files.targets.empty()) throw ToolError(folder.string(), stage + ".tsv has no " + stage + ".targets.tsv");
        stages.push_back(files);
    }
    if (stages.empty()) throw ToolError(folder.string(), "no stages (stage1.tsv and stage1.targets.tsv)");
    return stages;
}

// A stage's grid as its file holds it, less the one line end most editors write after the last row; every row
// must have as many cells as the first, so that a cell left out is not read as an empty one.
std::u16string ReadLayout(const fs::path& file) {
    std::u16string text = config::Utf8ToUtf16(ReadUtf8File(file));
    // The two-character line end is tested first; otherwise only the newline would go and a
    // carriage return would stay in the last cell. Only one line end is removed, so a further
    // blank line still counts as a row.
    if (text.ends_with(u"\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with(u"\n"))
        text.pop_back();
    size_t firstCells = 0;
    size_t row = 0;
    // The loop also runs when start equals the size, so a last row with no text is counted as one
    // cell. A two-column grid followed by an extra blank line is therefore reported as having 1
    // cell in that row. An empty file passes as a single row with one empty cell.
    for (size_t start = 0; start <= text.size(); ++row) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        // Tabs separate cells, so a row has one cell more than it has tabs.
        const size_t cells =
            1 + static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                                               text.begin() + static_cast<std::ptrdiff_t>(end), u'\t'));
        if (row == 0)
            firstCells = cells;
        else if (cells != firstCells)
            throw ToolError(file.string() + ":" + std::to_string(row + 1) + ":1",
                            "row " + std::to_string(row + 1) + " has " + std::to_string(cells) +
                                " cells where row 1 has " + std::to_string(firstCells) +
                                " (every row of the grid needs a cell, empty or not, for each column)");
        start = end + 1;
    }
    return text;
}

std::shared_ptr<LargeLevels> ReadLevel(const fs::path& folder, const std::set<std::string>& scenes) {
    const fs::path levelFile = folder / "level.json";
    if (!fs::is_regular_file(levelFile)) throw ToolError(folder.string(), "no level.json");
    LevelFile read = ReadLevelFile(levelFile, scenes);
    const std::vector<StageFiles> stages = FindStageFiles(folder);
    // Checked before the stages are added, because the placement at an index belongs to the stage
    // at the same index.
    if (read.stagePlacements != stages.size())
        throw ToolError(levelFile.string(), "/stages: " + std::to_string(read.stagePlacements) +
                                                " stage placements for " + std::to_string(stages.size()) + " stages");
    auto level = std::make_shared<LargeLevels>();
    level->SetLargeLevelHeader(read.header);
    for (const StageFiles& files : stages) {
        auto stage = std::make_shared<SmallLevel>();
        stage->SetSeparatedText(ReadLayout(files.layout))
            .SetTargetItemText(config::Utf8ToUtf16(ReadUtf8File(files.targets)));
        level->AddSmallLevel(stage);
    }
    return level;
}

}  // namespace

LevelSources ReadLevelSources(const fs::path& sourceDir, const std::set<std::string>& scenes) {
    std::error_code ec;
    if (!fs::is_directory(sourceDir, ec)) throw ToolError(sourceDir.string(), "not a folder");
    std::vector<fs::path> folders;
    // Plain files and folders whose name starts with a dot are not levels and are passed over
    // without an error.
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir))
        if (entry.is_directory() && !entry.path().filename().string().starts_with(".")) folders.push_back(entry.path());
    // Directory order is unspecified, so sorting makes the play order repeatable. Names compare as
    // text: "level10" comes before "level2", while "level02" comes before "level10".
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    if (folders.empty()) throw ToolError(sourceDir.string(), "no level folders");
    std::vector<std::shared_ptr<LargeLevels>> levels;
    // Levels are read in the sorted order, so a level and its folder share an index; SourcePlace
    // relies on this to name the right file.
    for (const fs::path& folder : folders) levels.push_back(ReadLevel(folder, scenes));
    LevelSources sources;
    sources.design.SetLevels(std::move(levels));
    // Moved only now, because the loop above still reads the folders.
    sources.folders = std::move(folders);
    return sources;
}

}  // namespace levels
