#pragma once
// Lets the Escape key (a phone's back button) press a button where a finger could press it: the button is active
// and interactable and is what a press at its centre would reach. One Escape press presses one button, the first
// that takes it, so that closing a panel does not also close what it uncovers.
#include "engine/Component.h"

namespace ui {

class EscapeKeyButton : public engine::ComponentT<EscapeKeyButton> {
protected:
    void Update() override;
};

}  // namespace ui
