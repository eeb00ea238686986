#pragma once
// The scenery of one stage: the anchor points where the stage's rescue characters stand, handed out in a random
// order drawn once when the background is created.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ingame {

class BackgroundBehaviour : public engine::ComponentT<BackgroundBehaviour> {
public:
    BackgroundBehaviour() = default;
    // A clone draws its own order when it is created.
    BackgroundBehaviour(const BackgroundBehaviour& other)
        : engine::ComponentT<BackgroundBehaviour>(other), rescueTargetAnchor(other.rescueTargetAnchor) {}

    std::vector<engine::Ref<engine::GameObject>> rescueTargetAnchor;  // set on the template

    // nullptr when index is outside the anchors.
    engine::GameObject* GetTargetAnchor(int index) const;
    // The anchor at position i of the shuffled order (i in 0 .. anchor count - 1); nullptr outside it.
    engine::GameObject* GetTargetAnchorRandom(int i) const;
    // The shuffled anchor indices; empty when there are no anchors.
    const std::vector<int>& RandomOrder() const { return _randomArray; }

protected:
    void Awake() override;

private:
    std::vector<int> _randomArray;
};

}  // namespace ingame
