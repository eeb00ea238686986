#pragma once
// The item types of the grid and of the rescue targets, and their names as the data files spell them.
#include <cstdint>
#include <optional>
#include <string_view>

enum class eMergeItemType : int32_t {
    Undefined = 0,
    Shark = 1,
    Ship = 2,
    DiverSuit = 3,
    FireTrack = 4,
    Helicopter = 5,
    Dynamite = 6,
    DesertOasis = 7,
    DesertVehicle = 8,
    DesertObstacle = 9,
    PolarCoat = 10,
    PolarFire = 11,
    PolarObstacle = 12,
    BindScissors = 13,
    DesertObstacle2 = 14,
    BindSaw = 15,
    BindStone = 16,
};

namespace config {

// The enumerator's name; a value outside the enumeration answers "Undefined".
std::string_view MergeItemTypeName(eMergeItemType type);
// Exact, case-sensitive names only.
std::optional<eMergeItemType> MergeItemTypeFromName(std::string_view name);

}  // namespace config
