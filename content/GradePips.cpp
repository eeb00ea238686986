/*
 * Compares the item's grade and height with the last layout on every late update, and lays the pip
 * row out again only when one of them differs.
 */
#include "content/GradePips.h"

#include <algorithm>

namespace content {

void GradePips::LateUpdate() {
    const ingame::GrabItemBehaviour* grabItem = item.Get();
    const LayoutData* layout = grabItem ? grabItem->GetLayoutData() : nullptr;
    // No item or an empty one shows no pips; grade 0 shows one.
    const int shown = layout && !layout->IsEmpty() ? layout->grade + 1 : 0;
    const engine::RectTransform* rect = GetGameObject().GetRectTransform();
    const float height = rect ? rect->SizeDelta().y : 0.0f;
    if (shown == _shown && height == _height) return;
    _shown = shown;
    _height = height;
    // The pips shown stand centred; laid out only when the grade or the cell changes.
    const float pip = pipShare * height;
    const float spacing = spacingShare * height;
    // Three pips at height 100: 3 * 9 + 2 * 2.8 = 32.6 wide, centres at -11.8, 0 and 11.8.
    const float width = static_cast<float>(shown) * pip + static_cast<float>(std::max(shown - 1, 0)) * spacing;
    for (size_t i = 0; i < pips.size(); ++i) {
        engine::GameObject* p = pips[i].Get();
        if (!p) continue;
        p->SetActive(static_cast<int>(i) < shown);
        if (auto* r = p->GetRectTransform()) {
            r->SetSizeDelta({pip, pip});
            r->SetAnchoredPosition({-width * 0.5f + pip * 0.5f + static_cast<float>(i) * (pip + spacing), 0.0f});
        }
    }
}

}  // namespace content
