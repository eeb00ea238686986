/*
 * Turns the JSON item configuration into an ItemConfig and answers questions about item types from
 * it. FromText parses the text and FromJson hands each entry to ReadItemData, which reads the
 * grades and through them the pictures and materials. Readers call RejectUnknownMembers last,
 * because it refuses members that no read has asked for yet. A fault raises JsonFormatError with
 * the place in the file, and LoadResource turns that into one reported error and an empty
 * configuration. The queries walk the list in file order, so order matters when a type is listed
 * twice.
 */
#include "config/ItemConfig.h"

#include <nlohmann/json.hpp>

#include "config/AssetLimits.h"
#include "config/JsonAsset.h"
#include "config/JsonFormatError.h"
#include "config/JsonObjectReader.h"

using namespace config;

namespace {

// The type has no fallback. OptionalString keeps an absent member apart from a text, so a
// forgotten type and a misspelt one give different messages.
eMergeItemType ReadItemType(JsonObjectReader& reader, std::string_view key) {
    const std::optional<std::string> name = reader.OptionalString(key);
    if (!name) throw JsonFormatError(reader.PointerOf(key), "missing item type");
    const std::optional<eMergeItemType> type = MergeItemTypeFromName(*name);
    if (!type) throw JsonFormatError(reader.PointerOf(key), "unknown item type \"" + *name + "\"");
    return *type;
}

// A picture is a colour emoji, written as its glyph; empty means none.
std::shared_ptr<engine::Sprite> ReadPicture(JsonObjectReader& reader, std::string_view key) {
    // An absent member reads as the empty text and so also ends as no picture.
    const std::string glyph = reader.String(key);
    return glyph.empty() ? nullptr : engine::Sprite::Emoji(glyph);
}

std::shared_ptr<engine::Material> ReadMaterial(const nlohmann::json* json, const std::string& pointer) {
    if (!json) return nullptr;
    JsonObjectReader reader(*json, pointer);
    auto material = std::make_shared<engine::Material>();
    material->name = reader.String("name");
    material->mainTexture = ReadPicture(reader, "mainTexture");
    reader.RejectUnknownMembers();
    return material;
}

// A grade must be an object: a null in the list raises instead of leaving a gap, since a position
// in gradeData is the grade itself.
ItemLinkData ReadGrade(const nlohmann::json& json, const std::string& pointer) {
    JsonObjectReader reader(json, pointer);
    ItemLinkData grade;
    grade.sprite = ReadPicture(reader, "sprite");
    const std::string logic = reader.String("specificLogic", "DontUse");
    const std::optional<eLinkLogicType> logicType = LinkLogicTypeFromName(logic);
    if (!logicType) throw JsonFormatError(reader.PointerOf("specificLogic"), "unknown link logic \"" + logic + "\"");
    grade.specificLogic = *logicType;
    grade.targetMaterial = ReadMaterial(reader.FindObject("targetMaterial"), reader.PointerOf("targetMaterial"));
    reader.RejectUnknownMembers();
    return grade;
}

// A null entry stays in the list as a null pointer, which the queries step over.
std::shared_ptr<ItemData> ReadItemData(const nlohmann::json& json, const std::string& pointer) {
    if (json.is_null()) return nullptr;
    JsonObjectReader reader(json, pointer);
    auto data = std::make_shared<ItemData>();
    data->dataName = reader.String("dataName");
    // The limit counts bytes, not characters: 50 characters of three bytes each make 150 and are
    // refused.
    if (data->dataName.size() > AssetLimits::kMaxNameLength)
        throw JsonFormatError(reader.PointerOf("dataName"),
                              "longer than " + std::to_string(AssetLimits::kMaxNameLength) + " bytes");
    data->itemType = ReadItemType(reader, "itemType");
    if (const nlohmann::json* grades = reader.FindArray("gradeData")) {
        // With at most 256 grades the last index is 255, which still fits the 8-bit grade used by
        // the queries.
        if (grades->size() > AssetLimits::kMaxGrades)
            throw JsonFormatError(reader.PointerOf("gradeData"),
                                  std::to_string(grades->size()) + " grades, more than the " +
                                      std::to_string(AssetLimits::kMaxGrades) + " an item type may have");
        for (size_t i = 0; i < grades->size(); ++i)
            data->gradeData.push_back(ReadGrade((*grades)[i], JsonPointerChild(reader.PointerOf("gradeData"), i)));
    }
    data->isFailedItem = reader.Bool("isFailedItem");
    data->failedMinGrade = reader.UInt8("failedMinGrade");
    data->scale4X4 = reader.Float("scale4X4", 1);
    reader.RejectUnknownMembers();
    return data;
}

}  // namespace

std::shared_ptr<const ItemData> ItemConfig::GetDataFromItemType(eMergeItemType itemType) const {
    for (const auto& entry : configs)
        if (entry && entry->itemType == itemType) return entry;
    return nullptr;
}

std::shared_ptr<const ItemData> ItemConfig::GetDataFromLayoutDataType(const LayoutData* layoutData) const {
    return layoutData ? GetDataFromItemType(layoutData->targetItem) : nullptr;
}

bool ItemConfig::IsFailedItem(eMergeItemType type) const {
    for (const auto& entry : configs)
        if (entry && entry->itemType == type && entry->isFailedItem) return true;
    return false;
}

// Entries without grades are passed over first, which also keeps size() - 1 from wrapping round at
// zero. With 5 grades and maxGrade 3, grade 3 is the top; with maxGrade 9, grade 4 is.
bool ItemConfig::IsMaxGrade(eMergeItemType type, uint8_t grade, uint8_t maxGrade) const {
    for (const auto& entry : configs) {
        if (!entry || entry->gradeData.empty() || entry->itemType != type) continue;
        return grade >= entry->gradeData.size() - 1 || grade >= maxGrade;
    }
    return false;
}

bool ItemConfig::IsMaxGrade(const LayoutData& layoutData) const {
    return IsMaxGrade(layoutData.targetItem, layoutData.grade, layoutData.maxGrade);
}

// The list itself is required, but it may be empty.
ItemConfig ItemConfig::FromJson(const nlohmann::json& json) {
    JsonObjectReader reader(json, "");
    ItemConfig config;
    config.fileVersion = reader.Int32("fileVersion");
    const nlohmann::json* entries = reader.FindArray("configs");
    if (!entries) throw JsonFormatError(reader.PointerOf("configs"), "missing the list of item types");
    if (entries->size() > AssetLimits::kMaxItemTypes)
        throw JsonFormatError(reader.PointerOf("configs"),
                              std::to_string(entries->size()) + " item types, more than the " +
                                  std::to_string(AssetLimits::kMaxItemTypes) + " it may list");
    for (size_t i = 0; i < entries->size(); ++i)
        config.configs.push_back(ReadItemData((*entries)[i], JsonPointerChild(reader.PointerOf("configs"), i)));
    reader.RejectUnknownMembers();
    return config;
}

ItemConfig ItemConfig::FromText(std::string_view text) { return FromJson(ParseJsonText(text)); }

std::shared_ptr<ItemConfig> ItemConfig::LoadResource(engine::Resources& resources, const std::string& path) {
    return LoadJsonAsset<ItemConfig>(resources, path, "ItemConfig");
}
