#include "engine/UI.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Canvas::RootRect() const {
    if (renderMode == eCanvasRenderMode::WorldSpace) {
        const RectTransform* rt = GetGameObject().GetRectTransform();
        const glm::vec2 size = rt ? rt->SizeDelta() : referenceResolution;
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        return Rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    }
    return Rect{0, 0, referenceResolution.x, referenceResolution.y};
}

Canvas* Canvas::Of(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::CanvasRect() const {
    const GameObject& go = GetGameObject();
    if (auto* canvas = go.GetComponent<Canvas>(); canvas && !dynamic_cast<RectTransform*>(Parent()))
        return canvas->RootRect();
    if (auto* parent = dynamic_cast<RectTransform*>(Parent())) return RectIn(parent->CanvasRect());
    if (auto* canvas = go.GetComponent<Canvas>()) return canvas->RootRect();
    return RectIn(Rect{0, 0, go.GetWorld().ScreenWidth(), go.GetWorld().ScreenHeight()});
}

void HorizontalLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*> items;
    for (Transform* child : GetTransform().Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child); rt && rt->GetGameObject().ActiveSelf()) items.push_back(rt);
    if (items.empty()) return;
    float total = paddingLeft + paddingRight + spacing * static_cast<float>(items.size() - 1);
    for (auto* rt : items) total += rt->SizeDelta().x;
    float x = -total * 0.5f + paddingLeft;
    for (auto* rt : items) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        const float w = rt->SizeDelta().x;
        rt->SetAnchoredPosition({x + w * rt->pivot.x, rt->AnchoredPosition().y});
        x += w + spacing;
    }
}

float UIQueries::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetGameObject().GetComponents<CanvasGroup>()) alpha *= g->alpha;
    return alpha;
}

bool UIQueries::ReceivesPointer(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetGameObject().GetComponents<CanvasGroup>())
            if (!g->blocksRaycasts) return false;
    return true;
}

bool UIQueries::Interactable(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetGameObject().GetComponents<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

Rect UIQueries::ScreenRect(const RectTransform& rect) {
    Rect r = rect.CanvasRect();
    glm::vec2 lo(r.x, r.y);
    glm::vec2 hi(r.x + r.width, r.y + r.height);
    for (const Transform* t = &rect; t; t = t->Parent()) {
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (!rt || rt->GetGameObject().GetComponent<Canvas>()) break;
        const Rect own = rt->CanvasRect();
        const glm::vec2 pivot(own.x + own.width * rt->pivot.x, own.y + own.height * rt->pivot.y);
        const glm::vec2 s(rt->LocalScale());
        lo = pivot + (lo - pivot) * s;
        hi = pivot + (hi - pivot) * s;
    }
    return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

}  // namespace engine
