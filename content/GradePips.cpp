#include "content/GradePips.h"

namespace content {

void GradePips::LateUpdate() {
    const ingame::GrabItemBehaviour* grabItem = item.Get();
    const LayoutData* layout = grabItem ? grabItem->GetLayoutData() : nullptr;
    const int shown = layout && !layout->IsEmpty() ? layout->grade + 1 : 0;
    if (shown == _shown) return;
    _shown = shown;
    for (size_t i = 0; i < pips.size(); ++i)
        if (engine::GameObject* pip = pips[i].Get()) pip->SetActive(static_cast<int>(i) < shown);
}

}  // namespace content
