#pragma once
// Components: behaviour attached to a game object, with the usual lifecycle
// (Awake when created, OnEnable/OnDisable, Start before its first frame, Update/LateUpdate every frame,
// OnDestroy) and the application's pause and quit notifications.
//
// Callbacks end with the component that starts them: what it subscribes it keeps with Own(...); tweens and
// delayed calls it starts are tied with SetLink(*this); its member coroutines (Task.h) are tied to it
// automatically. When the component or its object is destroyed, all of these end after OnDisable and before
// OnDestroy, while the component's memory is still there.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/Time.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    // A clone keeps the enabled flag; its lifecycle starts over.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True once Destroy was asked for this component or its object (the object still exists until frame end).
    bool IsDestroyRequested() const;

    // Keeps `subscription` (or a timer, or anything disposable) until this component or its object is destroyed,
    // then disposes it (after OnDisable, before OnDestroy; at once when that has already happened). A clone
    // made by Instantiate starts with nothing owned. Returns the subscription.
    Subscription Own(Subscription subscription);
    // Forgets an owned item that has ended by itself, without disposing it.
    void Disown(const Subscription& subscription) { _owned.Remove(subscription); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Copy of this component for Instantiate (see ComponentT).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;

    // The class name as the code spells it, without namespaces ("Image", "Button").
    const std::string& ClassName() const;
    // Fills `fields` (a JSON object) with what shows this component's state in a scene snapshot; reading only,
    // never creating state. Colours are [r, g, b, a] from 0 to 1, vectors are arrays. Default: no fields.
    virtual void Describe(nlohmann::json& /*fields*/) const {}

protected:
    // Runs Awake now if it has not run yet, even while the object is inactive; the world does not run it again
    // when the object is activated. A setter that needs what Awake sets up calls it first, so that a component
    // filled before it is first activated keeps what it was told (Awake would otherwise overwrite it later).
    void EnsureAwake();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // How long, in unscaled seconds from now, this component can go without a frame while nothing else happens:
    // 0 while its Update or LateUpdate has work every frame, the time until it next has some, Time::kForever
    // (the default) when it only answers what others do (input, timers, tweens, a value it reads). A window
    // with nothing to do waits that long; a component counting time in Update says so here.
    virtual double IdleFor() const { return Time::kForever; }

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledInEffect = false;
    bool _destroyRequested = false;
    // What ends with this component; a copy starts empty.
    CompositeDisposable _owned;
};

// Base for concrete components: supplies CloneComponent through the copy constructor.
// Handles (Ref) copied during Instantiate are redirected to the clones automatically.
// Run-time state that must not be shared with clones (streams, tweens) is created in Awake or lazily, or held in
// an engine::Runtime<T> member (Runtime.h), whose copy starts fresh.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
