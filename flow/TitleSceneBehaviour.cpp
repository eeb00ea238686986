/*
 * Captures the progress meter's size on waking and fills in the game name.
 */
#include "flow/TitleSceneBehaviour.h"

namespace flow {

void TitleSceneBehaviour::Awake() {
    // Without a meter or a rectangle, the size stays zero.
    if (progressMeter)
        if (auto* rect = progressMeter->GetGameObject().GetRectTransform()) _meterMaxSize = rect->SizeDelta();
}

void TitleSceneBehaviour::SetDisplayInGameName(const std::string& gameDisplayName) {
    if (gameNameText) gameNameText->text = gameDisplayName;
}

void TitleSceneBehaviour::Describe(nlohmann::json& fields) const { fields["locked"] = _locked; }

}  // namespace flow
