#pragma once
// The tile under one grid cell. It knows its cell, so that a ray cast against the tiles tells which cell lies
// under the finger.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace ingame {

class ItemBackgroundGridBehaviour : public engine::ComponentT<ItemBackgroundGridBehaviour> {
public:
    // x = column, y = row.
    glm::ivec2 Index() const { return _index; }
    void SetIndex(glm::ivec2 index) { _index = index; }
    ItemBackgroundGridBehaviour& AttachIndex(int x, int y) {
        _index = {x, y};
        return *this;
    }
    // Keeps nothing: the tile's place is set by the stage builder.
    ItemBackgroundGridBehaviour& AttachStayWorldPosition(glm::vec3) { return *this; }

    // cell.
    void Describe(nlohmann::json& fields) const override;

private:
    glm::ivec2 _index{0, 0};
};

}  // namespace ingame
