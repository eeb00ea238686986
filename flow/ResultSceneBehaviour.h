#pragma once
// The root of the result overlay ("[SceneOverlay]Result") drawn over a won level. Its buttons are exposed for
// whoever wants them; the overlay itself does not act on them.
#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace flow {

class ResultSceneBehaviour : public engine::ComponentT<ResultSceneBehaviour> {
public:
    engine::Ref<engine::Button> buttonNext;
    engine::Ref<engine::Button> buttonStopGage;
    engine::Ref<engine::Button> buttonBoost;

    engine::Button* GetNextButton() const { return buttonNext.Get(); }
    engine::Button* GetStopGageButton() const { return buttonStopGage.Get(); }
    engine::Button* GetStopBoostButton() const { return buttonBoost.Get(); }
};

}  // namespace flow
