#pragma once
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/UI.h"

namespace ui {

// The pause menu: the level number and the home, retry, settings and close buttons.
class OptionMenu : public engine::ComponentT<OptionMenu> {
public:
    engine::Ref<engine::Text> lvText;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> closeButton;
    // Opens the settings panel over the menu; the level stays paused beneath.
    engine::Ref<engine::Button> settingsButton;

    engine::Observable<engine::Unit> OnClickedHomeButton() const { return homeButton->OnClickAsObservable(); }
    engine::Observable<engine::Unit> OnClickedRetryButton() const { return retryButton->OnClickAsObservable(); }
    engine::Observable<engine::Unit> OnClickedCloseButton() const { return closeButton->OnClickAsObservable(); }
    engine::Observable<engine::Unit> OnClickedSettingsButton() const { return settingsButton->OnClickAsObservable(); }
    // Takes the 0-based level index and shows the 1-based number.
    OptionMenu& SetLevel(int lv);
    // Open while the menu is shown.
    void Describe(nlohmann::json& fields) const override;
};

}  // namespace ui
