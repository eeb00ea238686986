/*
 * One table pairs the link logic values with their names and both lookups scan it, so a name
 * written out reads back as the same value.
 */
#include "config/LinkLogicType.h"

#include <array>
#include <utility>

namespace config {

namespace {

constexpr std::array<std::pair<eLinkLogicType, std::string_view>, 4> kNames{{
    {eLinkLogicType::DontUse, "DontUse"},
    {eLinkLogicType::BindTape, "BindTape"},
    {eLinkLogicType::BindRope, "BindRope"},
    {eLinkLogicType::BindChain, "BindChain"},
}};

}  // namespace

std::string_view LinkLogicTypeName(eLinkLogicType type) {
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    // A value such as 7 gets this name, so reading the name back gives 0, not 7.
    return "DontUse";
}

std::optional<eLinkLogicType> LinkLogicTypeFromName(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace config
