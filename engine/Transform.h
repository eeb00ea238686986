#pragma once
// Transforms: local position, rotation and scale in a parent hierarchy, world pose, sibling order and child
// lookup by path ("Options/Tape"). RectTransform adds the UI rectangle (anchors, pivot, anchored position, size).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Transform : public ComponentT<Transform> {
public:
    Transform() = default;
    // A copy takes the local pose only; the hierarchy is rebuilt by whoever copies.
    Transform(const Transform& other);
    ~Transform() override;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) { _localRotation = q; }
    // Euler angles in degrees (applied z, then x, then y).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) { _localScale = s; }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    Transform* Parent() const { return _parent; }
    // Re-parents under `parent` (nullptr: the scene root). worldPositionStays keeps the world pose,
    // otherwise the local pose is kept. Moving under a parent in another scene moves the subtree there.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // Finds a descendant by a '/'-separated path of names; nullptr when any step is missing.
    Transform* Find(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;
    void DetachFromParent();
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The transform of UI elements. Coordinates are canvas units (reference pixels), y growing upward.
class RectTransform : public ComponentT<RectTransform, Transform> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};

    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& p) { _anchoredPosition = p; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& s) { _sizeDelta = s; }
    // Fills the parent (anchors 0..1, no offsets).
    RectTransform& Stretch();

    // The rectangle within a parent rectangle, before this element's scale.
    Rect RectIn(const Rect& parentRect) const;
    // The rectangle in canvas units: the canvas root's rectangle is given by the nearest Canvas above.
    Rect CanvasRect() const;

private:
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
