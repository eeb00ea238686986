#pragma once
// Small item configurations and level designs built in code for the config tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ItemConfig.h"
#include "config/ItemData.h"
#include "config/LinkLogicType.h"
#include "config/MergeItemType.h"

namespace configtest {

// Names the cases of a table after their `name` field.
struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& c) const {
        return c.param.name;
    }
};

// An item type with one grade per entry of `logic`.
inline std::shared_ptr<ItemData> Item(eMergeItemType type, const std::vector<eLinkLogicType>& logic,
                                      bool failing = false, uint8_t failedMinGrade = 0, std::string label = {}) {
    auto data = std::make_shared<ItemData>();
    data->dataName = std::move(label);
    data->itemType = type;
    for (eLinkLogicType l : logic) data->gradeData.push_back(ItemLinkData{nullptr, l, nullptr});
    data->isFailedItem = failing;
    data->failedMinGrade = failedMinGrade;
    return data;
}

inline std::shared_ptr<ItemData> Item(eMergeItemType type, int grades, bool failing = false, uint8_t failedMinGrade = 0,
                                      std::string label = {}) {
    return Item(type, std::vector<eLinkLogicType>(static_cast<size_t>(grades), eLinkLogicType::DontUse), failing,
                failedMinGrade, std::move(label));
}

inline ItemConfig Config(std::vector<std::shared_ptr<ItemData>> entries) {
    ItemConfig config;
    config.configs = std::move(entries);
    return config;
}

}  // namespace configtest
