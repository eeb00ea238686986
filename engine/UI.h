#pragma once
// UI widgets: canvases (overlay, camera or world space; reference resolution 1080 x 1920), images, text labels,
// group opacity and horizontal layouts. Elements draw in canvas sort order, then hierarchy order.
// A canvas also lies on a plane of the world, so that UI elements have world positions (ray casts against their
// colliders, moving an element to a world object): see Canvas::CanvasToWorldMatrix and UIQueries::WorldMatrix.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

enum class eCanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public ComponentT<Canvas> {
public:
    eCanvasRenderMode renderMode = eCanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // The camera of a screen-space-camera canvas (drawn with that camera's pass); world-space canvases are drawn
    // by the cameras like other world renderers.
    Ref<Camera> worldCamera;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // How far in front of its camera a screen-space-camera canvas lies, in world units.
    float planeDistance = 100.0f;

    // The canvas root's rectangle in canvas units: the whole reference screen for screen-space canvases,
    // the canvas's own rectangle around its pivot for world-space ones.
    Rect RootRect() const;
    // The root canvas above (or on) an object, nullptr when none.
    static Canvas* Of(const GameObject& object);
    // Canvas units (the coordinates of CanvasRect) to world points: through the canvas's transform for a
    // world-space canvas; on the plane `planeDistance` in front of its camera, covering exactly what that camera
    // shows, for a screen-space-camera canvas; at screen pixels on the plane z = 0 for an overlay canvas (or a
    // camera canvas whose camera is missing). The canvas's z axis points away from the viewer.
    glm::mat4 CanvasToWorldMatrix() const;
};

// Anything a canvas draws; raycastTarget elements receive pointer events.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
};

class Image : public ComponentT<Image, Graphic> {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;

    void Describe(nlohmann::json& fields) const override;
};

enum class eTextAlign { Left, Center, Right };

class Text : public ComponentT<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;
    // Glyph height in canvas units.
    float fontSize = 48.0f;
    bool bold = false;
    eTextAlign alignment = eTextAlign::Center;

    void Describe(nlohmann::json& fields) const override;
};

// Multiplies the opacity of everything below it; can stop pointer events from reaching its children.
class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Describe(nlohmann::json& fields) const override;
};

// Places its active children left to right, centred, `spacing` apart.
class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup> {
public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;

    void ApplyLayout();

protected:
    void LateUpdate() override { ApplyLayout(); }
};

struct UIQueries {
    // Product of the CanvasGroup alphas on the object and its ancestors.
    static float GroupAlpha(const GameObject& object);
    // False when a CanvasGroup on the way up does not block raycasts (lets the pointer through).
    static bool ReceivesPointer(const GameObject& object);
    // False when a CanvasGroup on the way up is not interactable.
    static bool Interactable(const GameObject& object);
    // The drawn rectangle in canvas units: the layout rectangle scaled by the element's and its ancestors'
    // local scales, each about its own pivot.
    static Rect ScreenRect(const RectTransform& rect);

    // The world pose of a UI element: its pivot on its canvas's plane, one unit per canvas unit, scaled as it is
    // drawn. A box collider on a UI element is placed by it (sized in canvas units).
    static glm::mat4 WorldMatrix(const RectTransform& rect);
    // The world position of the element's pivot.
    static glm::vec3 WorldPosition(const RectTransform& rect);
    // Moves the element, through its anchored position, so that its pivot lies at `world` seen along the canvas's
    // z axis. Nothing happens while an ancestor is scaled to zero.
    static void SetWorldPosition(RectTransform& rect, const glm::vec3& world);
    // The point of the element's canvas plane under a screen point, seen through `camera` (the canvas's own
    // camera, else the main camera, when null; none for an overlay canvas). False when the plane is not in view.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen, const Camera* camera,
                                                   glm::vec3& world);
};

}  // namespace engine
