#pragma once
// The world: loaded scenes and their objects, time, resources, random, preferences, log and the frame loop.
// There are no process-wide singletons; everything a component needs is reached through its world, so that
// tests can run several worlds side by side.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

// Where in a frame a world system runs (see World::Step).
enum class eFramePhase { Input, Update, LateUpdate, EndOfFrame };

// A per-world service with optional per-frame work (input, tweens, timers ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void Tick(eFramePhase /*phase*/) {}
    // How long, in unscaled seconds from now, this system can go without a frame (see World::IdleFor).
    virtual double IdleFor() const { return Time::kForever; }
};

struct WorldOptions {
    // Where everything that persists goes: preferences and the files the game writes. Empty: nothing persists.
    std::filesystem::path dataDir;
    // Where data assets are found by resource path.
    std::filesystem::path assetRoot;
    uint64_t seed = 1;
    // Reference screen size in pixels (portrait).
    float screenWidth = 1080;
    float screenHeight = 1920;
    // Log sinks attached before the world does anything, so that they also see what its construction reports.
    std::vector<Log::Sink> logSinks;
    // Where an asset that assetRoot lacks is found instead (empty: nowhere).
    std::filesystem::path fallbackAssetRoot;
    // Told after a file in the data folder was written for good (a save committed, the preferences, the device
    // identifier): a platform that keeps the folder elsewhere (the browser's storage) copies it there then.
    std::function<void(const std::filesystem::path&)> dataWritten;
};

class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Log& GetLog() { return _log; }
    Random& GetRandom() { return _random; }
    Resources& GetResources() { return _resources; }
    Preferences& GetPreferences() { return *_preferences; }
    const std::filesystem::path& DataDir() const { return _options.dataDir; }
    // Reports that `file` in the data folder now holds what was written (see WorldOptions::dataWritten).
    void DataWritten(const std::filesystem::path& file);
    float ScreenWidth() const { return _options.screenWidth; }
    float ScreenHeight() const { return _options.screenHeight; }
    // A stable identifier of this device (kept in the data directory) and the platform's name.
    const std::string& DeviceId();
    std::string PlatformName() const { return "Linux"; }

    // The service of type T if it has been made, else nullptr.
    template <class T>
    T* FindSystem() const {
        auto it = _systemIndex.find(typeid(T));
        return it == _systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    // A lazily created per-world service.
    template <class T>
    T& System() {
        auto it = _systemIndex.find(typeid(T));
        if (it != _systemIndex.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        _systemIndex[typeid(T)] = owned.get();
        _systems.push_back(std::move(owned));
        return ref;
    }

    // --- objects
    // A new object under `parent`, else at the root of the scene being built or the active scene (an empty
    // "Untitled" scene is made when none is loaded yet).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // The same with a RectTransform, for UI.
    GameObject& CreateUIObject(std::string name, Transform* parent = nullptr);
    // A copy of `original` with its subtree and components; handles inside the subtree point at the copies.
    // With a parent it goes under it (worldPositionStays keeps the original's world pose), else into the
    // active scene.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Destruction happens at the end of the current frame (after `delaySeconds` of game time when given).
    void Destroy(GameObject* object, double delaySeconds = 0);
    void Destroy(Component* component);
    // Destroys at once (templates, teardown).
    void DestroyImmediate(GameObject* object);

    // --- scenes
    // Loading is always additive: loaded scenes stay, and the active scene (where new root objects go) does not
    // change, except that the first scene loaded becomes active. A scene is loaded once: loading a scene that is
    // loaded already builds nothing and answers that scene. The game makes a scene active with SetActiveScene;
    // unloading the active scene makes the first scene still loaded active.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _sceneBuilders.count(name) != 0; }
    // Builds a scene now (the system scene at start). Raises SceneLoadError for unknown names.
    Scene& LoadScene(const std::string& name);
    // A load that completes at the start of the next frame, before anyone's Update, with the scene's name as its
    // result (also when the scene was loaded already, or is loaded by an earlier request of this frame). Raises
    // SceneLoadError for a name no builder has. A task can co_await it.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Starts unloading: the scene leaves the loaded list now, its objects go at the end of this frame (OnDisable,
    // owned callbacks ended, OnDestroy), and then the answered operation completes with the scene's name; a task
    // can co_await it or leave it. An unknown name is logged and the operation fails with SceneLoadError.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* ActiveScene() const { return _activeScene; }
    bool SetActiveScene(const std::string& name);
    // Moves an object (made a root first, keeping its world pose) and its subtree into a loaded scene.
    void MoveGameObjectToScene(GameObject& root, Scene& scene);
    std::vector<Scene*> LoadedScenes() const;
    // The same into `out` (cleared first), so that a caller asking every frame can keep its buffer.
    void LoadedScenes(std::vector<Scene*>& out) const;
    // The root objects of `scene` into `out` (cleared first), as Scene::RootObjects gives them.
    void RootObjects(const Scene& scene, std::vector<GameObject*>& out) const;
    // Objects of every loaded scene, in creation order.
    std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
    // Components of type T on objects of loaded scenes, by object creation order, then by their place on the
    // object; inactive objects and disabled components only with includeInactive.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&](T& c) { out.push_back(&c); }, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitOfType<T>(includeInactive, [&](T& c) {
            found = &c;
            return true;
        });
        return found;
    }
    // The same components as FindObjectsOfType, handed to `f` one by one without building a list; `f` must not
    // add components.
    template <class T, class F>
    void ForEachObjectOfType(F&& f, bool includeInactive = false) const {
        VisitOfType<T>(includeInactive, [&](T& c) {
            f(c);
            return false;
        });
    }
    // Active objects with the tag, in creation order.
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* FindWithTag(const std::string& tag) const;
    // The first active object with that name.
    GameObject* Find(const std::string& name) const;

    // --- frame loop
    // One frame: time advances by `unscaledDelta`; then input, scene-load completions, Start, Update,
    // systems (timers, tweens, posted continuations), LateUpdate, end of frame (destruction).
    void Step(double unscaledDelta);
    // How long, in unscaled seconds from now, the world can go without a frame when no input comes: 0 while
    // anything runs every frame (a tween, a playing animator or particle system, a task or subscriber waiting
    // for the next frame or a condition, a scene load, posted work, a destruction), else the time until the
    // next timer, delayed call or delayed destruction is due, Time::kForever when nothing is scheduled. Time on
    // the game clock stands still while the time scale is 0. A window loop waits this long between frames.
    double IdleFor() const;
    // Runs `action` on the main thread between frames (in this frame's update phase, or the next one's).
    void Post(std::function<void()> action);
    // Tells components that the app lost (or got back) the foreground. While paused the world stands still:
    // frames pass with no time (game and unscaled), pointer events and keys are dropped, and a window sleeps
    // until the next event.
    void NotifyApplicationPause(bool paused);
    bool ApplicationPaused() const { return _applicationPaused; }
    void NotifyApplicationQuit();
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    // The class name of the game's current flow, shown in scene snapshots; empty while there is none.
    void SetCurrentFlowName(std::string name) { _currentFlowName = std::move(name); }
    const std::string& CurrentFlowName() const { return _currentFlowName; }

    // Logs an exception that escaped a callback, the way the engine reports it.
    void ReportException(const std::exception_ptr& error, const std::string& where);

private:
    friend class GameObject;
    friend class Component;
    friend class Resources;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int64_t dueFrame;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double dueTime;
    };
    // Every component of one exact type, sorted as FindObjectsOfType reports them, so that finding by type
    // and ray casts look only at the components asked for.
    struct TypedComponent {
        Component* component;
        uint64_t objectOrder;
        uint64_t order;
    };
    struct TypeList {
        std::vector<TypedComponent> items;
    };
    // More types than this deriving from one asked type are found by walking every object instead.
    static constexpr size_t kMergedTypes = 8;
    template <class T, class F>
    bool VisitOfType(bool includeInactive, F&& f) const;
    static bool Reportable(const TypedComponent& t, bool includeInactive);
    void IndexComponent(Component& c);
    void PurgeIndex();
    GameObject& NewObject(std::string name, bool rect, Transform* parent);
    GameObject& CreateTemplateRoot(std::string name, bool rect);
    Scene& BuildScene(const std::string& name);
    Scene& EnsureActiveScene();
    void AwakenTree(GameObject& root);
    void ActivateComponent(Component& c);
    void AwakeNow(Component& c);
    void DeactivateComponent(Component& c);
    void OnComponentAdded(Component& c);
    void MarkForDestroy(GameObject& object);
    void FlushDestroyed();
    void DisposeOwned(CompositeDisposable& owned, const std::string& objectName);
    void RunStarts();
    template <class F>
    void Guarded(Component& c, const char* where, F&& f);
    void ForEachLiveComponent(const std::function<void(Component&)>& f);

    WorldOptions _options;
    Time _time;
    Log _log;
    Random _random;
    Resources _resources;
    std::unique_ptr<Preferences> _preferences;
    std::string _deviceId;
    std::string _currentFlowName;
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    std::unordered_map<std::type_index, WorldSystem*> _systemIndex;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<GameObject>> _templateObjects;
    std::vector<std::unique_ptr<TypeList>> _typeLists;
    std::unordered_map<std::type_index, TypeList*> _typeListIndex;
    uint64_t _nextObjectOrder = 1;
    uint64_t _nextComponentOrder = 1;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::map<std::string, SceneBuilder> _sceneBuilders;
    Scene* _activeScene = nullptr;
    Scene* _buildingScene = nullptr;
    int _nextSceneHandle = 1;
    int64_t _lastInstanceId = 0;
    int _suppressAwake = 0;
    std::vector<PendingLoad> _pendingLoads;
    std::vector<PendingLoad> _pendingUnloads;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::deque<std::function<void()>> _posted;
    bool _hasDestroyRequests = false;
    bool _quitRequested = false;
    bool _applicationPaused = false;
};

// Visits matching components in order until `f` answers true; answers whether it stopped early.
template <class T, class F>
bool World::VisitOfType(bool includeInactive, F&& f) const {
    const TypeList* lists[kMergedTypes];
    size_t count = 0;
    for (const auto& list : _typeLists) {
        if (list->items.empty() || !dynamic_cast<const T*>(list->items.front().component)) continue;
        if (count == kMergedTypes) {
            for (const auto& o : _objects)
                for (const auto& c : o->Components())
                    if (auto* t = dynamic_cast<T*>(c.get());
                        t && Reportable({c.get(), o->_order, 0}, includeInactive) && f(*t))
                        return true;
            return false;
        }
        lists[count++] = list.get();
    }
    // Several types derive from T: merge their lists by their common order.
    size_t next[kMergedTypes] = {};
    for (;;) {
        const TypedComponent* best = nullptr;
        size_t from = 0;
        for (size_t i = 0; i < count; ++i) {
            if (next[i] == lists[i]->items.size()) continue;
            const TypedComponent& t = lists[i]->items[next[i]];
            if (!best || t.objectOrder < best->objectOrder ||
                (t.objectOrder == best->objectOrder && t.order < best->order)) {
                best = &t;
                from = i;
            }
        }
        if (!best) return false;
        ++next[from];
        if (Reportable(*best, includeInactive) && f(*dynamic_cast<T*>(best->component))) return true;
    }
}

}  // namespace engine
