/*
 * Converts item types to their names and back by scanning one shared table, so the two directions
 * cannot drift apart. The returned views point at string literals and stay valid for the whole
 * run.
 */
#include "config/MergeItemType.h"

#include <array>
#include <utility>

namespace config {

namespace {

// A type added to the enumeration needs a row here and a larger array size; without the row it is
// named "Undefined" and its own name is not recognized.
constexpr std::array<std::pair<eMergeItemType, std::string_view>, 17> kNames{{
    {eMergeItemType::Undefined, "Undefined"},
    {eMergeItemType::Shark, "Shark"},
    {eMergeItemType::Ship, "Ship"},
    {eMergeItemType::DiverSuit, "DiverSuit"},
    {eMergeItemType::FireTrack, "FireTrack"},
    {eMergeItemType::Helicopter, "Helicopter"},
    {eMergeItemType::Dynamite, "Dynamite"},
    {eMergeItemType::DesertOasis, "DesertOasis"},
    {eMergeItemType::DesertVehicle, "DesertVehicle"},
    {eMergeItemType::DesertObstacle, "DesertObstacle"},
    {eMergeItemType::PolarCoat, "PolarCoat"},
    {eMergeItemType::PolarFire, "PolarFire"},
    {eMergeItemType::PolarObstacle, "PolarObstacle"},
    {eMergeItemType::BindScissors, "BindScissors"},
    {eMergeItemType::DesertObstacle2, "DesertObstacle2"},
    {eMergeItemType::BindSaw, "BindSaw"},
    {eMergeItemType::BindStone, "BindStone"},
}};

}  // namespace

std::string_view MergeItemTypeName(eMergeItemType type) {
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    return "Undefined";
}

std::optional<eMergeItemType> MergeItemTypeFromName(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    // The empty result keeps an unknown name apart from the text "Undefined", which has a row and
    // is found.
    return std::nullopt;
}

}  // namespace config
