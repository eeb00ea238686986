/*
 * Keeps a tree of transforms through raw parent and child pointers, and derives world poses from
 * it. Only the local pose is stored: world getters climb the parent chain on each call, and world
 * setters convert back through the parent, so nothing cached can go stale. Re-parenting has to
 * keep the parent's child list and the child's parent pointer in step. UI rectangles are computed
 * separately, from anchors, pivot and size within a given parent rectangle.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Transform::Transform(const Transform& other)
    : ComponentT<Transform>(other),
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {}

Transform::~Transform() {
    DetachFromParent();
    // The children are not deleted here; clearing their pointer turns them into roots instead of
    // leaving it dangling.
    for (Transform* child : _children) child->_parent = nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(_localRotation)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { _localRotation = glm::quat(glm::radians(degrees)); }

glm::mat4 Transform::LocalMatrix() const {
    // A point is scaled first, then rotated, then moved, because the rightmost factor applies
    // first.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(const glm::vec3& world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(const glm::quat& world) {
    _localRotation = _parent ? glm::inverse(_parent->Rotation()) * world : world;
}

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }

// Multiplies scales axis by axis and ignores rotation, so under a rotated parent with uneven scale
// it only approximates what the world matrix does.
glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Uses rotation alone, so position and scale leave the direction's length unchanged.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void Transform::DetachFromParent() {
    if (!_parent) return;
    std::erase(_parent->_children, this);
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf starts at the parent and does not count a transform as its own child, hence the
    // separate test for itself.
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    // The world pose must be read before detaching, since these getters go through the old parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    DetachFromParent();
    GameObject& go = GetGameObject();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
        go.SetSceneRecursive(parent->GetGameObject()._scene);
    }
    if (worldPositionStays) {
        // Both setters convert through the new parent, so they must run after the link is made.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives a local 3; an axis where the parent's
        // scale is 0 takes the world value, avoiding a division by zero.
        _localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    go.RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const Scene* scene = GetGameObject().GetScene();
        if (!scene) return 0;
        auto roots = scene->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        // A root missing from the scene's list reports 0, the same as the first root.
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    std::erase(s, this);
    // The range is clamped after the removal: with four children three remain, so the 4 passed by
    // SetAsLastSibling becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = _parent; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Walks one name per step, the first match in sibling order winning. Empty steps are skipped, so
// "a//b" equals "a/b" and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        // Objects already marked for destruction are passed over, so a live sibling of the same
        // name can still be found.
        for (Transform* child : current->_children)
            if (!child->GetGameObject().IsDestroyRequested() && child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

RectTransform& RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    _anchoredPosition = {0, 0};
    _sizeDelta = {0, 0};
    return *this;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const float minX = parent.x + parent.width * anchorMin.x;
    const float maxX = parent.x + parent.width * anchorMax.x;
    const float minY = parent.y + parent.height * anchorMin.y;
    const float maxY = parent.y + parent.height * anchorMax.y;
    // The size delta adds to the span between the anchors: it is the whole size when they
    // coincide, and a margin when they are apart.
    const float width = maxX - minX + _sizeDelta.x;
    const float height = maxY - minY + _sizeDelta.y;
    // The pivot sits at the anchors' reference point plus the anchored position.
    const float pivotX = minX + (maxX - minX) * pivot.x + _anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * pivot.y + _anchoredPosition.y;
    // In a 200 by 100 parent at the origin, with default anchors, pivot and size and an anchored
    // position of (10, 0), the pivot lands at (110, 50) and the rectangle starts at (60, 0).
    return Rect{pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

}  // namespace engine
