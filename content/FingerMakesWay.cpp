/*
 * Samples the mouse button on enabling and on each late update, and switches the picture only when
 * its state must change.
 */
#include "content/FingerMakesWay.h"

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/World.h"

namespace content {

void FingerMakesWay::Follow() {
    _madeWay = GetWorld().System<engine::Input>().GetMouseButton();
    if (picture && picture->Enabled() == _madeWay) picture->SetEnabled(!_madeWay);
}

void FingerMakesWay::Describe(nlohmann::json& fields) const { fields["madeWay"] = _madeWay; }

}  // namespace content
