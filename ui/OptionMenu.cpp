#include "ui/OptionMenu.h"

#include <string>

namespace ui {

OptionMenu& OptionMenu::SetLevel(int lv) {
    if (lvText) lvText->text = std::to_string(static_cast<long long>(lv) + 1);
    return *this;
}

}  // namespace ui
