/*
 * Writes the card's two fixed texts and shows or hides it by switching its object on and off.
 */
#include "ui/NoWinLeftNotice.h"

#include "engine/Describe.h"

namespace ui {

void NoWinLeftNotice::Show() {
    if (messageText) messageText->text = kMessage;
    if (hintText) hintText->text = kHint;
    GetGameObject().SetActive(true);
}

void NoWinLeftNotice::Hide() { GetGameObject().SetActive(false); }

// Also false while a parent object is inactive, even after Show.
bool NoWinLeftNotice::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

void NoWinLeftNotice::Describe(nlohmann::json& fields) const {
    fields["open"] = IsShown();
    fields["message"] = messageText ? messageText->text : std::string();
    fields["hint"] = hintText ? hintText->text : std::string();
}

}  // namespace ui
