#pragma once
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/UI.h"

namespace ui {

// The panel shown when a stage is failed: the level number and the retry and home buttons.
class FailedResultUI : public engine::ComponentT<FailedResultUI> {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> homeButton;

    engine::Observable<engine::Unit> OnClickRetryButton() const { return retryButton->OnClickAsObservable(); }
    engine::Observable<engine::Unit> OnClickHomeButton() const { return homeButton->OnClickAsObservable(); }
    // Shown as given: the owner passes the 1-based level number.
    FailedResultUI& SetGameLevel(int gameLv);
    // Open while the panel is shown.
    void Describe(nlohmann::json& fields) const override;
};

}  // namespace ui
