#pragma once
// The special logic of one grade of an item type: how a rescue actor that asks for it is shown bound.
#include <cstdint>
#include <optional>
#include <string_view>

enum class eLinkLogicType : int32_t {
    DontUse = 0,
    BindTape = 1,
    BindRope = 2,
    BindChain = 3,
};

namespace config {

// The enumerator's name; a value outside the enumeration answers "DontUse".
std::string_view LinkLogicTypeName(eLinkLogicType type);
// Exact, case-sensitive names only.
std::optional<eLinkLogicType> LinkLogicTypeFromName(std::string_view name);

}  // namespace config
