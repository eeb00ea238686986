/*
 * Fills the pause menu's level label and reports whether the menu is open.
 */
#include "ui/OptionMenu.h"

#include <string>

#include "engine/Describe.h"

namespace ui {

OptionMenu& OptionMenu::SetLevel(int lv) {
    // Widened before adding one, so even the largest int cannot overflow.
    if (lvText) lvText->text = std::to_string(static_cast<long long>(lv) + 1);
    return *this;
}

void OptionMenu::Describe(nlohmann::json& fields) const { fields["open"] = GetGameObject().ActiveInHierarchy(); }

}  // namespace ui
