/*
 * Looks an anchor up in two steps: a position in the shuffled order gives an anchor index, and
 * that gives the object. The order is drawn in Awake, so until then GetTargetAnchorRandom answers
 * nullptr for any position.
 */
#include "ingame/BackgroundBehaviour.h"

#include "common/CommonUtility.h"
#include "engine/World.h"

namespace ingame {

engine::GameObject* BackgroundBehaviour::GetTargetAnchor(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= rescueTargetAnchor.size()) return nullptr;
    return rescueTargetAnchor[static_cast<size_t>(index)].Get();
}

engine::GameObject* BackgroundBehaviour::GetTargetAnchorRandom(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= _randomArray.size()) return nullptr;
    return GetTargetAnchor(_randomArray[static_cast<size_t>(i)]);
}

void BackgroundBehaviour::Awake() {
    _randomArray.clear();
    if (rescueTargetAnchor.empty()) return;
    _randomArray = CommonUtility::GetRandomMultipleIndexUnique(
        &rescueTargetAnchor, 0, static_cast<int>(rescueTargetAnchor.size()), 0, GetWorld().GetRandom());
}

}  // namespace ingame
