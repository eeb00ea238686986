/*
 * Writes the tile's cell as a two-element array, column before row.
 */
#include "ingame/ItemBackgroundGridBehaviour.h"

#include <nlohmann/json.hpp>

namespace ingame {

void ItemBackgroundGridBehaviour::Describe(nlohmann::json& fields) const { fields["cell"] = {_index.x, _index.y}; }

}  // namespace ingame
