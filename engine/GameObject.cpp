/*
 * Works out whether an object is active from its own flag, its parent, its scene and any destroy
 * request. When the answer changes, the world is told to activate or deactivate the components one
 * by one; the children are then refreshed in turn. The destructor ends subscriptions before it
 * destroys components. Component's own calls go through the object that holds it.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, bool withRectTransform)
    : _world(&world), _instanceId(++world._lastInstanceId), _name(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (withRectTransform)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    // Set by hand because the transform skips Attach: the world gets no OnComponentAdded call for
    // it here.
    t->_gameObject = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Normally the world has ended these already; what is left ends while every component is still whole.
    _owned.Dispose();
    for (auto& c : _components) c->_owned.Dispose();
    // Components go first (last added first); the transform, added first, goes last.
    while (!_components.empty()) _components.pop_back();
}

RectTransform* GameObject::GetRectTransform() const { return dynamic_cast<RectTransform*>(_transform); }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _world->OnComponentAdded(c);
}

// Reads the parent's stored result, so a parent must be refreshed before its children, as the
// recursion does. With an inactive parent, a child whose own flag is true still gets false.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform->Parent();
    const bool parentActive = parent ? parent->GetGameObject()._activeInHierarchy : true;
    const bool now = _activeSelf && parentActive && !IsTemplate() && !_destroyRequested;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        // Indexed, with the size read again on each pass, because a callback may add components
        // and move the vector's storage.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (now)
                _world->ActivateComponent(c);
            else
                _world->DeactivateComponent(c);
            if (_activeInHierarchy != now) return;  // a callback changed the state again; it has handled the rest
        }
    }
    const auto children = _transform->Children();
    for (Transform* child : children) child->GetGameObject().RefreshActiveInHierarchy();
}

// Writes only the scene pointers. A null scene makes an object a template, which counts as
// inactive, so the active state follows at the next refresh.
void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* child : _transform->Children()) child->GetGameObject().SetSceneRecursive(scene);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

World& Component::GetWorld() const { return _gameObject->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        _gameObject->GetWorld().ActivateComponent(*this);
    else
        _gameObject->GetWorld().DeactivateComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _gameObject && _enabled && _gameObject->ActiveInHierarchy() && !_destroyRequested;
}

bool Component::IsDestroyRequested() const {
    return _destroyRequested || (_gameObject && _gameObject->_destroyRequested);
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    if (_world) _world->RootObjects(*this, out);
    return out;
}

}  // namespace engine
