/*
 * Sets the button's height once on waking and keeps its width; a missing button or rect leaves
 * everything unchanged.
 */
#include "ui/ButtonHeightScaler.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace ui {

void ButtonHeightScaler::Awake() {
    if (!targetButton) return;
    if (heightPerScreenRate < kMinRate || heightPerScreenRate > kMaxRate) return;
    engine::RectTransform* rect = targetButton->GetGameObject().GetRectTransform();
    if (!rect) return;
    const float referenceHeight = canvasScaler ? canvasScaler->referenceResolution.y : GetWorld().ScreenHeight();
    // A reference height of 1920 at 0.1 gives 192.
    rect->SetSizeDelta({rect->SizeDelta().x, referenceHeight * heightPerScreenRate});
}

}  // namespace ui
