#pragma once
// The title screen's view: its buttons, labels and experience meter, all set in the title scene.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "haptics/HapticWrapperBehaviour.h"

namespace flow {

class TitleSceneBehaviour : public engine::ComponentT<TitleSceneBehaviour> {
public:
    engine::Ref<haptics::HapticWrapperBehaviour> hapticWrapper;
    engine::Ref<engine::Button> buttonTapScreenJudge;
    engine::Ref<engine::Button> buttonSettings;
    engine::Ref<engine::Button> buttonSkin;
    engine::Ref<engine::Button> buttonShop;
    engine::Ref<engine::Text> rankNameText;
    engine::Ref<engine::Text> expText;
    engine::Ref<engine::Text> expMaxText;
    engine::Ref<engine::Text> tokenText;
    engine::Ref<engine::Text> lvText;
    engine::Ref<engine::Text> gameNameText;
    // Its rectangle's width shows the progress towards the next rank.
    engine::Ref<engine::Image> progressMeter;

    haptics::HapticWrapperBehaviour* GetHapticWrapper() const { return hapticWrapper.Get(); }
    engine::Button* GetTapScreenJudgeButton() const { return buttonTapScreenJudge.Get(); }
    engine::Button* GetSettingsButton() const { return buttonSettings.Get(); }
    engine::Button* GetSkinButton() const { return buttonSkin.Get(); }
    engine::Button* GetShopButton() const { return buttonShop.Get(); }
    engine::Text* GetRankNameText() const { return rankNameText.Get(); }
    engine::Text* GetExpText() const { return expText.Get(); }
    engine::Text* GetExpMaxText() const { return expMaxText.Get(); }
    engine::Text* GetTokenText() const { return tokenText.Get(); }
    engine::Text* GetLvText() const { return lvText.Get(); }
    engine::Image* GetProgressMeter() const { return progressMeter.Get(); }
    // The meter's full size, as the scene made it.
    glm::vec2 MeterMaxSize() const { return _meterMaxSize; }
    void SetDisplayInGameName(const std::string& gameDisplayName);

    // Whether the buttons ignore presses right now; the title flow keeps it up to date.
    bool IsLocked() const { return _locked; }
    void SetLocked(bool locked) { _locked = locked; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;

private:
    glm::vec2 _meterMaxSize{0.0f};
    bool _locked = false;
};

}  // namespace flow
