#pragma once
// The grade of a grid item as a row of pips under its picture, one pip per grade (1-based), so that two items
// that merge can be told apart at a glance even where two grades look alike. The pips grow with the item's cell.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ingame/GrabItemBehaviour.h"

namespace content {

class GradePips : public engine::ComponentT<GradePips> {
public:
    engine::Ref<ingame::GrabItemBehaviour> item;
    // In grade order: pip i shows from grade i (0-based) up.
    std::vector<engine::Ref<engine::GameObject>> pips;
    // A pip's side and the gap between two pips, as shares of the item's height.
    float pipShare = 0.09f;
    float spacingShare = 0.028f;

protected:
    void LateUpdate() override;

private:
    int _shown = -1;
    float _height = -1.0f;
};

}  // namespace content
