/*
 * Writes the level number if there is a label, returning the panel for chaining, and reports its
 * visibility.
 */
#include "ui/FailedResultUI.h"

#include <string>

#include "engine/Describe.h"

namespace ui {

FailedResultUI& FailedResultUI::SetGameLevel(int gameLv) {
    if (levelText) levelText->text = std::to_string(gameLv);
    return *this;
}

void FailedResultUI::Describe(nlohmann::json& fields) const { fields["open"] = GetGameObject().ActiveInHierarchy(); }

}  // namespace ui
