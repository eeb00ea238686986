#include "content/GradePips.h"

#include <algorithm>

namespace content {

void GradePips::LateUpdate() {
    const ingame::GrabItemBehaviour* grabItem = item.Get();
    const LayoutData* layout = grabItem ? grabItem->GetLayoutData() : nullptr;
    const int shown = layout && !layout->IsEmpty() ? layout->grade + 1 : 0;
    if (shown == _shown) return;
    _shown = shown;
    // The pips shown stand centred, `spacing` apart; laid out only when the grade changes.
    const float width = static_cast<float>(shown) * pipSize + static_cast<float>(std::max(shown - 1, 0)) * spacing;
    for (size_t i = 0; i < pips.size(); ++i) {
        engine::GameObject* pip = pips[i].Get();
        if (!pip) continue;
        pip->SetActive(static_cast<int>(i) < shown);
        if (auto* rect = pip->GetRectTransform())
            rect->SetAnchoredPosition(
                {-width * 0.5f + pipSize * 0.5f + static_cast<float>(i) * (pipSize + spacing), 0.0f});
    }
}

}  // namespace content
