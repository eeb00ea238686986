/*
 * Watches the controller's grid size and, when it changes to a non-empty one, shifts the frame and
 * resizes the board to match.
 */
#include "content/GridFrame.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Describe.h"

namespace content {

void GridFrame::Awake() {
    // Offsets are added to this starting position, so repeated fits do not accumulate.
    if (engine::RectTransform* f = frame.Get()) _home = f->AnchoredPosition();
}

void GridFrame::LateUpdate() {
    const ingame::BrinvaleController* c = controller.Get();
    if (!c) return;
    const glm::ivec2 size = c->GridSize();
    if (size != _fitted && size.x > 0 && size.y > 0) Fit(size);
}

void GridFrame::Fit(glm::ivec2 size) {
    _fitted = size;
    // LateUpdate has already checked that the controller exists.
    const engine::RectTransform* canvas = controller->gridCanvasRoot.Get();
    engine::RectTransform* f = frame.Get();
    if (!canvas || !f) return;
    // The controller's cells: the canvas divided by the longer side's count, from the lower-left corner.
    const glm::vec2 extent = canvas->SizeDelta();
    const float longer = static_cast<float>(std::max(size.x, size.y));
    // A 4 by 6 grid on a 600 by 600 canvas uses 400 by 600, so the frame moves 100 to the right.
    const glm::vec2 used = extent * glm::vec2(size) / longer;
    f->SetAnchoredPosition(_home + (extent - used) * 0.5f);
    if (engine::RectTransform* b = board.Get()) b->SetSizeDelta(used + glm::vec2(2.0f * boardPadding));
}

void GridFrame::Describe(nlohmann::json& fields) const {
    fields["fittedSize"] = {_fitted.x, _fitted.y};
    if (const engine::RectTransform* f = frame.Get())
        fields["offset"] = engine::describe::Vector(f->AnchoredPosition() - _home);
}

}  // namespace content
