#pragma once
#include "config/LayoutData.h"
#include "engine/Animator.h"
#include "engine/Object.h"

namespace ingame {

class RescueTargetBalloon;

// One character waiting to be rescued on a stage: its balloon, its animator and the item it asks for.
struct RescueTarget {
    // Set the moment a matching item is dropped on it, before the item's flight ends; never reset.
    bool rescued = false;
    engine::Ref<RescueTargetBalloon> balloonBehaviour;
    engine::Ref<engine::Animator> animator;
    // The wanted type and grade; its top grade equals the grade.
    LayoutData data;
};

}  // namespace ingame
