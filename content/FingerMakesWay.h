#pragma once
// The lesson's pointing finger steps out of the way while the player's own finger is on the screen, so that it
// never covers the item in hand, and shows again once the player lets go.
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace content {

class FingerMakesWay : public engine::ComponentT<FingerMakesWay> {
public:
    engine::Ref<engine::Image> picture;  // set in the scene

    bool MadeWay() const { return _madeWay; }
    void Describe(nlohmann::json& fields) const override;

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();

    bool _madeWay = false;
};

}  // namespace content
