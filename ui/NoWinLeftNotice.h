#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/UI.h"

namespace ui {

// A soft card that tells the player the grid can no longer be won and offers to play the level again. Its
// owner shows and hides it; the retry button's clicks are the owner's to handle.
class NoWinLeftNotice : public engine::ComponentT<NoWinLeftNotice> {
public:
    static constexpr const char* kMessage = "No win is left on this grid.";
    static constexpr const char* kHint = "These items can't make what\neveryone asks for any more.";

    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Button> retryButton;

    engine::Observable<engine::Unit> OnClickRetryButton() const { return retryButton->OnClickAsObservable(); }
    // Fills in the texts and shows the card.
    void Show();
    void Hide();
    bool IsShown() const;
    // Open while shown, with the message it shows.
    void Describe(nlohmann::json& fields) const override;
};

}  // namespace ui
