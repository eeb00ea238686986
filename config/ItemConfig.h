#pragma once
// The item configuration asset ("InGame/ItemConfig"): every item type with its grades. Queries take the first
// matching entry and skip null entries; a type that is not configured answers null or false.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemData.h"
#include "config/LayoutData.h"
#include "config/MergeItemType.h"

namespace engine {
class Resources;
}

class ItemConfig {
public:
    int32_t fileVersion = 0;
    std::vector<std::shared_ptr<ItemData>> configs;

    std::shared_ptr<const ItemData> GetDataFromItemType(eMergeItemType itemType) const;
    std::shared_ptr<const ItemData> GetDataFromLayoutDataType(const LayoutData* layoutData) const;
    // True when any entry of the type is a failing one, not only the first.
    bool IsFailedItem(eMergeItemType type) const;
    // The effective top grade is the smaller of the type's last grade and maxGrade; a type without grades is
    // never at its top.
    bool IsMaxGrade(eMergeItemType type, uint8_t grade, uint8_t maxGrade) const;
    bool IsMaxGrade(const LayoutData& layoutData) const;

    // Raise JsonFormatError naming where the data is wrong.
    static ItemConfig FromJson(const nlohmann::json& json);
    static ItemConfig FromText(std::string_view text);

    // For engine::Resources::Load: null when there is no such asset; a malformed file is logged once with
    // the file and the fault, and answers an empty configuration.
    static std::shared_ptr<ItemConfig> LoadResource(engine::Resources& resources, const std::string& path);
};
