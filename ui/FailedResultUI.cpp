#include "ui/FailedResultUI.h"

#include <string>

namespace ui {

FailedResultUI& FailedResultUI::SetGameLevel(int gameLv) {
    if (levelText) levelText->text = std::to_string(gameLv);
    return *this;
}

}  // namespace ui
