#pragma once
// One grade of an item type: the grid picture, the special logic of a rescue target asking for it and the
// balloon material. Null means none.
#include <memory>

#include "config/LinkLogicType.h"
#include "engine/Sprite.h"

struct ItemLinkData {
    std::shared_ptr<engine::Sprite> sprite;
    eLinkLogicType specificLogic = eLinkLogicType::DontUse;
    std::shared_ptr<engine::Material> targetMaterial;
};
