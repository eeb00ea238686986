#pragma once
// The game's own item configuration, read once, for targets that query what they read against it.
#include "config/ItemConfig.h"
#include "fuzz/FuzzCheck.h"

namespace fuzz {

inline const ItemConfig& ShippedItems() {
    static const ItemConfig items = ItemConfig::FromText(ShippedFile("content/assets/InGame/ItemConfig.json"));
    return items;
}

}  // namespace fuzz
