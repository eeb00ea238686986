/*
 * Turns the layout of UI elements into canvas, screen and world coordinates, places the children
 * of horizontal groups, and answers opacity and pointer queries by walking up the transform
 * parents. CanvasRect gives a layout rectangle by recursing up to RootRect, without local scales;
 * PlacementOf and ScreenRect apply those afterwards, stepping from the element towards its canvas.
 * CanvasToWorldMatrix then carries canvas units onto a plane of the world, and SetWorldPosition
 * goes the same way backwards. This code keeps no results between calls.
 */
#include "engine/UI.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace engine {

namespace {

// Screen pixels per canvas unit of a screen-space canvas.
glm::vec2 ToScreen(const Canvas& canvas) {
    const World& world = canvas.GetWorld();
    // The axes scale separately: with a 1080 x 1920 reference, a 540 x 1920 screen gives (0.5, 1).
    return {world.ScreenWidth() / canvas.referenceResolution.x, world.ScreenHeight() / canvas.referenceResolution.y};
}

// A camera that is disabled or inactive counts as missing, so callers move on to their fallback.
const Camera* Usable(const Camera* camera) { return camera && camera->IsActiveAndEnabled() ? camera : nullptr; }

// Screen pixels on the plane z = 0, the plane's z axis pointing away from a viewer looking down -z.
glm::mat4 PixelPlane(glm::vec2 unitsToPixels) {
    glm::mat4 m(1.0f);
    m[0][0] = unitsToPixels.x;
    m[1][1] = unitsToPixels.y;
    // Depth has no pixel scale of its own and takes the horizontal one, negated so that positive
    // canvas z runs away from the viewer.
    m[2][2] = -unitsToPixels.x;
    return m;
}

glm::mat4 CanvasMatrixOf(const GameObject& object) {
    if (const Canvas* canvas = Canvas::Of(object)) return canvas->CanvasToWorldMatrix();
    // Without a canvas, canvas units are screen pixels (see RectTransform::CanvasRect).
    return PixelPlane(glm::vec2(1.0f));
}

// The element's pivot in canvas units after the scales of the element and its ancestors (as drawn), and the
// product of those scales; `withOwnScale` false leaves the element's own scale out of the product.
struct CanvasPlacement {
    glm::vec2 pivot;
    glm::vec3 scale;
};
CanvasPlacement PlacementOf(const RectTransform& rect, bool withOwnScale) {
    const Rect own = rect.CanvasRect();
    CanvasPlacement out{{own.x + own.width * rect.pivot.x, own.y + own.height * rect.pivot.y}, glm::vec3(1.0f)};
    for (const Transform* t = &rect; t; t = t->Parent()) {
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        // The canvas object's own scale stays out of canvas units: for a world-space canvas its
        // LocalToWorldMatrix brings it in later.
        if (!rt || rt->GetGameObject().GetComponent<Canvas>()) break;
        const Rect r = rt->CanvasRect();
        const glm::vec2 pivot(r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y);
        // Each ancestor scales the pivot found so far about its own pivot: with an ancestor pivot
        // at 500 and scale 2, a point at 600 goes to 700. In the first round both pivots are the
        // same point, so the element's own scale never moves it.
        out.pivot = pivot + (out.pivot - pivot) * glm::vec2(rt->LocalScale());
        if (rt != &rect || withOwnScale) out.scale *= rt->LocalScale();
    }
    return out;
}

}  // namespace

Rect Canvas::RootRect() const {
    if (renderMode == eCanvasRenderMode::WorldSpace) {
        const RectTransform* rt = GetGameObject().GetRectTransform();
        const glm::vec2 size = rt ? rt->SizeDelta() : referenceResolution;
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        // The pivot becomes the origin, where the transform's position lies: a 400 x 200 canvas
        // with a centred pivot spans x from -200 to 200 and y from -100 to 100.
        return Rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    }
    return Rect{0, 0, referenceResolution.x, referenceResolution.y};
}

Canvas* Canvas::Of(const GameObject& object) {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas it meets, so with nested canvases the topmost one
    // wins.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
    return found;
}

glm::mat4 Canvas::CanvasToWorldMatrix() const {
    if (renderMode == eCanvasRenderMode::WorldSpace) return GetTransform().LocalToWorldMatrix();
    const glm::vec2 toScreen = ToScreen(*this);
    const Camera* camera = renderMode == eCanvasRenderMode::ScreenSpaceCamera ? Usable(worldCamera.Get()) : nullptr;
    if (!camera) return PixelPlane(toScreen);
    // Measured across the whole screen, so that the per-unit steps keep their precision.
    const World& world = GetWorld();
    const glm::vec3 origin = camera->ScreenToWorldPoint({0.0f, 0.0f, planeDistance});
    const glm::vec3 right = camera->ScreenToWorldPoint({world.ScreenWidth(), 0.0f, planeDistance});
    const glm::vec3 up = camera->ScreenToWorldPoint({0.0f, world.ScreenHeight(), planeDistance});
    // One canvas unit as a world vector: if the screen spans 10.8 world units at that depth, a
    // reference width of 1080 gives steps of 0.01.
    const glm::vec3 ex = (right - origin) / referenceResolution.x;
    const glm::vec3 ey = (up - origin) / referenceResolution.y;
    const glm::vec3 forward = camera->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    // A depth unit is as long as a horizontal one, along the camera's view direction.
    const glm::vec3 ez = forward * glm::length(ex);
    return glm::mat4(glm::vec4(ex, 0.0f), glm::vec4(ey, 0.0f), glm::vec4(ez, 0.0f), glm::vec4(origin, 1.0f));
}

Rect RectTransform::CanvasRect() const {
    const GameObject& go = GetGameObject();
    // A canvas fixes its own rectangle only when no RectTransform is above it; nested under one,
    // it is laid out inside its parent like any other element.
    if (auto* canvas = go.GetComponent<Canvas>(); canvas && !dynamic_cast<RectTransform*>(Parent()))
        return canvas->RootRect();
    if (auto* parent = dynamic_cast<RectTransform*>(Parent())) return RectIn(parent->CanvasRect());
    if (auto* canvas = go.GetComponent<Canvas>()) return canvas->RootRect();
    return RectIn(Rect{0, 0, go.GetWorld().ScreenWidth(), go.GetWorld().ScreenHeight()});
}

void HorizontalLayoutGroup::ApplyLayout() {
    // Two passes over the children rather than a list of them: laying out runs every frame and allocates nothing.
    const auto placed = [](Transform* child) -> RectTransform* {
        // Both passes use this one test, so the counted width and the placed children agree. Plain
        // transforms, inactive children and those waiting to be destroyed take no room.
        auto* rt = dynamic_cast<RectTransform*>(child);
        return rt && rt->GetGameObject().ActiveSelf() && !rt->GetGameObject().IsDestroyRequested() ? rt : nullptr;
    };
    int count = 0;
    float total = paddingLeft + paddingRight;
    for (Transform* child : GetTransform().Children())
        if (RectTransform* rt = placed(child)) {
            total += rt->SizeDelta().x;
            ++count;
        }
    if (count == 0) return;
    total += spacing * static_cast<float>(count - 1);
    // Two children 100 wide with centred pivots, spacing 20 and no padding: total is 220, x starts
    // at -110, and they land at -60 and 60.
    float x = -total * 0.5f + paddingLeft;
    for (Transform* child : GetTransform().Children())
        if (RectTransform* rt = placed(child)) {
            // Both anchors go to the parent's centre because x is counted from there, starting at
            // minus half the total.
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            const float w = rt->SizeDelta().x;
            // Only x is laid out; the child keeps its own y.
            rt->SetAnchoredPosition({x + w * rt->pivot.x, rt->AnchoredPosition().y});
            x += w + spacing;
        }
}

float UIQueries::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // The element's own groups count too: a 0.5 group inside another 0.5 group gives 0.25, and no
    // group at all gives 1.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetGameObject().GetComponents<CanvasGroup>()) alpha *= g->alpha;
    return alpha;
}

bool UIQueries::ReceivesPointer(const GameObject& object) {
    // One group that lets the pointer through decides for everything below it; a blocking group
    // nearer the element cannot undo that.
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
        // Scaling two opposite corners is enough, since these scales never turn the rectangle.
        lo = pivot + (lo - pivot) * s;
        hi = pivot + (hi - pivot) * s;
    }
    // A negative scale swaps the corners: 0 to 100 about 50 at scale -1 gives lo 100 and hi 0.
    // Taking the minimum and absolute values still yields x 0, width 100.
    return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

glm::mat4 UIQueries::WorldMatrix(const RectTransform& rect) {
    const CanvasPlacement at = PlacementOf(rect, true);
    // The local origin is the pivot, not a corner, and the scale applies about it.
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(at.pivot, 0.0f)), at.scale);
    return CanvasMatrixOf(rect.GetGameObject()) * local;
}

glm::vec3 UIQueries::WorldPosition(const RectTransform& rect) {
    const CanvasPlacement at = PlacementOf(rect, false);
    return glm::vec3(CanvasMatrixOf(rect.GetGameObject()) * glm::vec4(at.pivot, 0.0f, 1.0f));
}

void UIQueries::SetWorldPosition(RectTransform& rect, const glm::vec3& world) {
    // The anchored position is set in the parent's space, so the step below is divided by the
    // ancestors' scales without the element's own.
    const CanvasPlacement at = PlacementOf(rect, false);
    if (at.scale.x == 0 || at.scale.y == 0) return;
    const glm::vec3 target = glm::vec3(glm::inverse(CanvasMatrixOf(rect.GetGameObject())) * glm::vec4(world, 1.0f));
    // A canvas matrix flattened to zero scale has no inverse; the element then stays where it is.
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) return;
    // With ancestors scaled by 2 in total, a target 100 canvas units to the right needs an
    // anchored step of 50.
    const glm::vec2 step = (glm::vec2(target) - at.pivot) / glm::vec2(at.scale);
    rect.SetAnchoredPosition(rect.AnchoredPosition() + step);
}

bool UIQueries::ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen, const Camera* camera,
                                                   glm::vec3& world) {
    const Canvas* canvas = Canvas::Of(rect.GetGameObject());
    const bool overlay = !canvas || canvas->renderMode == eCanvasRenderMode::ScreenSpaceOverlay;
    if (overlay) {
        // Overlay canvas points are already screen pixels at z = 0 (see PixelPlane), so no ray or
        // camera is needed.
        world = glm::vec3(screen, 0.0f);
        return true;
    }
    const Camera* through = Usable(camera);
    if (!through && canvas->renderMode == eCanvasRenderMode::ScreenSpaceCamera)
        through = Usable(canvas->worldCamera.Get());
    if (!through) through = Camera::Main(rect.GetWorld());
    if (!through) return false;
    const glm::mat4 plane = canvas->CanvasToWorldMatrix();
    const glm::vec3 origin(plane[3]);
    // The sign of the normal does not matter: it appears in both the numerator and the divisor of
    // t and cancels out.
    const glm::vec3 normal = glm::normalize(glm::cross(glm::vec3(plane[0]), glm::vec3(plane[1])));
    const Ray ray = through->ScreenPointToRay(glm::vec3(screen, 0.0f));
    const float facing = glm::dot(normal, ray.direction);
    // A ray almost parallel to the plane has no usable crossing point, and dividing by facing
    // would blow up.
    if (std::abs(facing) < 1e-6f) return false;
    const float t = glm::dot(origin - ray.origin, normal) / facing;
    // A negative t means that the plane lies behind the start of the ray. `world` is left
    // untouched whenever false is returned.
    if (!std::isfinite(t) || t < 0) return false;
    world = ray.GetPoint(t);
    return true;
}

}  // namespace engine
