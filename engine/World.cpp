/*
 * Keeps a world's game objects, components and scenes, and moves them through their lifecycle one
 * frame at a time. Creation puts objects at the end of one list in creation order, files their
 * components by type, and leads to Awake and OnEnable, with Start queued for the next frame step.
 * Destroying only marks things; FlushDestroyed later runs the closing callbacks and frees the
 * memory, normally at the end of Step. Scene building and cloning raise a shared counter that
 * holds Awake back until a whole tree is in place. Exceptions from component callbacks are caught
 * and logged, so the frame goes on.
 */
#include "engine/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/DataFiles.h"
#include "engine/Input.h"
#include "engine/RxFrame.h"
#include "engine/Task.h"
#include "engine/Tween.h"

namespace engine {

// The seed is read from the member, because the parameter has already been moved from.
World::World(WorldOptions options) : _options(std::move(options)), _random(_options.seed), _resources(*this) {
    for (Log::Sink& sink : _options.logSinks) _log.AddSink(std::move(sink));
    _options.logSinks.clear();
    _resources.SetAssetRoot(_options.assetRoot);
    _resources.SetFallbackAssetRoot(_options.fallbackAssetRoot);
    // With no data directory the path stays empty; joining an empty directory with the name would
    // give a relative "prefs.json" in the working directory.
    _preferences = std::make_unique<Preferences>(
        _options.dataDir.empty() ? std::filesystem::path{} : _options.dataDir / "prefs.json", _log);
    _preferences->AttachWritten([this](const std::filesystem::path& file) { DataWritten(file); });
    // The per-frame systems tick in a fixed order, whatever the game happens to use first.
    System<Input>();
    InstallFrameStreams(*this);
    System<TweenManager>();
}

World::~World() {
    // Waiting tasks go first, so that nothing resumes while the world comes apart.
    detail::DropWaitingTasks(*this);
    // Marking does not raise the request flag, so it is set by hand below; without it
    // FlushDestroyed would return at once and no OnDisable or OnDestroy would run.
    for (auto& o : _objects) MarkForDestroy(*o);
    _hasDestroyRequests = true;
    FlushDestroyed();
    _objects.clear();
    _posted.clear();
    // The callbacks run by the flush may have left new waiting tasks behind, so these are dropped
    // as well.
    detail::DropWaitingTasks(*this);
}

namespace {

// A device identifier as this game writes one: a line of printable ASCII.
bool IsUsableDeviceId(std::string_view id) {
    // Accepts 1 to 256 characters from '!' to '~', so a space or a control character fails. Bytes
    // above ASCII fail whether char is signed (negative, below '!') or unsigned (above '~').
    if (id.empty() || id.size() > 256) return false;
    for (const char c : id)
        if (c < '!' || c > '~') return false;
    return true;
}

}  // namespace

// Answers from memory after the first call. That first call takes the identifier from the file if
// it holds a usable one, and otherwise makes one and tries to store it.
const std::string& World::DeviceId() {
    if (!_deviceId.empty()) return _deviceId;
    const auto file = _options.dataDir.empty() ? std::filesystem::path{} : _options.dataDir / "device-id";
    std::error_code ec;
    if (!file.empty()) RemoveStaleTemporaries(file);
    // The link itself is examined, not its target, so a dangling link counts as existing and is
    // set aside like a damaged file.
    if (!file.empty() && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        const auto text = ReadWholeFile(file);
        // A file that can't be read gives an empty line, which the check below rejects.
        std::string_view line = text ? std::string_view(*text) : std::string_view();
        // Keeps the first line without its ending: "ab12\r\n" becomes "ab12". With no newline,
        // find returns npos and the whole text stays.
        line = line.substr(0, line.find('\n'));
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (IsUsableDeviceId(line)) {
            _deviceId = line;
        } else {
            // The old identifier is kept for whoever wants to look at it; this device gets a new one.
            const auto aside = SetAsideDamagedFile(file);
            _log.Error("[DeviceId] " + file.string() + " does not hold a device identifier; " +
                       (aside ? "it is kept as " + aside->filename().string() + " and " : "") + "a new one is made");
        }
    }
    if (_deviceId.empty()) {
        std::random_device rd;
        std::string id;
        // Four values of eight hex digits each, padded with zeros (31 gives "0000001f"), make 32
        // characters, which IsUsableDeviceId accepts when the file is read back.
        for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", rd());
        _deviceId = id;
        if (!file.empty()) {
            // When storing fails, the identifier in memory still serves this run, and DataWritten
            // is not told of a file.
            if (const std::string error = ReplaceFileContents(file, _deviceId + "\n"); !error.empty())
                _log.Error("[DeviceId] " + error + "; the device identifier lasts for this run only");
            else
                DataWritten(file);
        }
    }
    return _deviceId;
}

// ---------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, bool rect, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), rect);
    GameObject& go = *owned;
    // The order number must be set before IndexComponent, which sorts by it. As numbers only grow
    // and objects are appended, the list stays in creation order.
    go._order = _nextObjectOrder++;
    _objects.push_back(std::move(owned));
    IndexComponent(*go._transform);
    if (parent) {
        go._transform->_parent = parent;
        parent->_children.push_back(go._transform);
        // A child takes its parent's scene, even when that is null, so whatever is made below a
        // template root has no scene either.
        go._scene = parent->GetGameObject()._scene;
    } else {
        // While a scene is being built it takes new root objects, whichever scene is active.
        // Otherwise the active scene does, and an untitled one is made if there is none.
        go._scene = _buildingScene ? _buildingScene : &EnsureActiveScene();
    }
    go.RefreshActiveInHierarchy();
    return go;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), false, parent);
}

GameObject& World::CreateUIObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), true, parent);
}

// A template has no scene, and that keeps it out of AllObjects, the Find methods, type queries and
// the per-frame callbacks. It can still be the original given to Instantiate.
GameObject& World::CreateTemplateRoot(std::string name, bool rect) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), rect);
    GameObject& go = *owned;
    go._order = _nextObjectOrder++;
    _objects.push_back(std::move(owned));
    IndexComponent(*go._transform);
    go._scene = nullptr;
    return go;
}

// Copies a tree in passes: list the sources, make empty clones with their tokens, copy the
// components, link the transforms, set pose and scene, work out the active flags, then wake the
// tree. Each pass relies on the one before; clones[i] belongs to sources[i] throughout.
GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    std::vector<const GameObject*> sources;
    std::function<void(const GameObject&)> collect = [&](const GameObject& g) {
        sources.push_back(&g);
        // Children already marked for destruction are left out of the copy.
        for (Transform* child : g.GetTransform().Children())
            if (!child->GetGameObject()._destroyRequested) collect(child->GetGameObject());
    };
    collect(original);

    // While the counter is above zero ActivateComponent returns early, so no component wakes in a
    // half-built tree.
    ++_suppressAwake;
    // Tokens for every clone exist before any component is copied, so handles can be redirected.
    std::unordered_map<const ObjectToken*, std::shared_ptr<ObjectToken>> remap;
    std::vector<GameObject*> clones;
    for (const GameObject* src : sources) {
        auto owned = std::make_unique<GameObject>(*this, src->_name, src->GetRectTransform() != nullptr);
        GameObject& clone = *owned;
        clone._order = _nextObjectOrder++;
        _objects.push_back(std::move(owned));
        clone._tag = src->_tag;
        clone._layer = src->_layer;
        clone._activeSelf = src->_activeSelf;
        clone._scene = nullptr;
        remap[src->Token().get()] = clone.Token();
        // The component copies don't exist yet, so their tokens are made ahead and handed over
        // with AdoptToken once each copy is there.
        for (const auto& c : src->_components) remap[c->Token().get()] = std::make_shared<ObjectToken>();
        clones.push_back(&clone);
    }
    {
        CloneRemap scope(remap);
        for (size_t i = 0; i < sources.size(); ++i) {
            const GameObject& src = *sources[i];
            GameObject& clone = *clones[i];
            // Drops the transform the constructor made, since the original's transform is copied
            // along with the other components. That first transform was not put in the type index,
            // so no entry is left pointing to it.
            clone._components.clear();
            for (const auto& c : src._components) {
                if (c->_destroyRequested) continue;
                auto copy = c->CloneComponent();
                copy->AdoptToken(remap[c->Token().get()]);
                copy->_gameObject = &clone;
                // Must point to the copy, as the transform it referred to before went with the
                // clear above.
                if (c.get() == src._transform) clone._transform = static_cast<Transform*>(copy.get());
                IndexComponent(*copy);
                clone._components.push_back(std::move(copy));
            }
        }
    }
    // Index 0 is the root, whose parent is settled further down. The others were collected through
    // their parent, so the search finds it. Parents come before children and siblings keep their
    // order, so appending keeps it in the clone.
    for (size_t i = 1; i < sources.size(); ++i) {
        const Transform* srcParent = sources[i]->GetTransform().Parent();
        auto it = std::find_if(sources.begin(), sources.end(),
                               [&](const GameObject* g) { return &g->GetTransform() == srcParent; });
        Transform* cloneParent = &clones[static_cast<size_t>(it - sources.begin())]->GetTransform();
        clones[i]->_transform->_parent = cloneParent;
        cloneParent->_children.push_back(clones[i]->_transform);
    }
    GameObject& root = *clones.front();
    if (parent) {
        // The copy starts at the original's world pose, then keeps it or its local pose under the new parent.
        root._transform->SetLocalPosition(original.GetTransform().Position());
        root._transform->SetLocalRotation(original.GetTransform().Rotation());
        root._transform->SetLocalScale(original.GetTransform().LossyScale());
        if (!worldPositionStays) {
            root._transform->SetLocalPosition(original.GetTransform().LocalPosition());
            root._transform->SetLocalRotation(original.GetTransform().LocalRotation());
            root._transform->SetLocalScale(original.GetTransform().LocalScale());
        }
        root._transform->_parent = parent;
        parent->_children.push_back(root._transform);
        root.SetSceneRecursive(parent->GetGameObject()._scene);
    } else {
        root.SetSceneRecursive(_buildingScene ? _buildingScene : &EnsureActiveScene());
    }
    // Goes from parent to child, because each flag is worked out from the parent's. A clone that
    // is itself active but sits under an inactive one gets false.
    std::function<void(GameObject&)> refresh = [&](GameObject& g) {
        const Transform* p = g._transform->Parent();
        g._activeInHierarchy = g._activeSelf && (p ? p->GetGameObject()._activeInHierarchy : true) && !g.IsTemplate();
        for (Transform* child : g._transform->Children()) refresh(child->GetGameObject());
    };
    refresh(root);
    --_suppressAwake;
    // Inside a scene build or another clone the counter is still above zero here, and waking is
    // left to the outer operation.
    if (_suppressAwake == 0) AwakenTree(root);
    return root;
}

// The tree is listed before any callback runs, so children attached or moved by an Awake don't
// disturb the walk.
void World::AwakenTree(GameObject& root) {
    // Awake runs for the whole tree first, then OnEnable, as for a freshly loaded scene.
    std::vector<GameObject*> order;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        order.push_back(&g);
        for (Transform* child : g._transform->Children()) collect(child->GetGameObject());
    };
    collect(root);
    for (GameObject* g : order) {
        // Counts by index because a callback may add components and so reallocate the vector; the
        // component itself stays where it is, being held by pointer.
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component& c = *g->_components[i];
            if (g->_activeInHierarchy && !c._awoken && !c._destroyRequested) {
                // Set before the call, so that an Awake which leads back here does not run twice.
                // One that throws still counts as done.
                c._awoken = true;
                Guarded(c, "Awake", [&] { c.Awake(); });
            }
        }
    }
    for (GameObject* g : order)
        for (size_t i = 0; i < g->_components.size(); ++i)
            if (g->_activeInHierarchy) ActivateComponent(*g->_components[i]);
}

// Runs Awake without looking at the active state or at whether it ran before; checking that is up
// to the caller.
void World::AwakeNow(Component& c) {
    c._awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
}

// Brings a component to the enabled state, waking it first if needed. Does nothing while waking is
// held back or the object is inactive.
void World::ActivateComponent(Component& c) {
    if (_suppressAwake > 0 || c._destroyRequested) return;
    GameObject& go = *c._gameObject;
    if (!go._activeInHierarchy) return;
    if (!c._awoken) {
        c._awoken = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Everything is checked again because Awake may have disabled the component, deactivated its
    // object or asked for its destruction.
    if (c._enabled && !c._enabledInEffect && go._activeInHierarchy && !c._destroyRequested) {
        c._enabledInEffect = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        // A component switched off and on before its Start is queued twice; RunStarts checks
        // _started, so Start still runs once.
        if (!c._started) _pendingStarts.emplace_back(&c);
    }
}

void World::DeactivateComponent(Component& c) {
    // Only a component whose OnEnable was run gets OnDisable, so the two stay paired.
    if (!c._enabledInEffect) return;
    c._enabledInEffect = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::OnComponentAdded(Component& c) {
    // Indexed even when inactive, so that queries which include inactive components find it.
    IndexComponent(c);
    if (c._gameObject->_activeInHierarchy) ActivateComponent(c);
}

// Without a delay, marks the object and everything below it; the memory is freed at the next
// flush. A null or already marked object is ignored.
void World::Destroy(GameObject* object, double delaySeconds) {
    if (!object || object->_destroyRequested) return;
    if (delaySeconds > 0) {
        // Until it is due the object stays fully alive and unmarked, so it can still be destroyed
        // sooner. The time is game time: a delay of 2 asked for at 10 falls due at 12.
        _delayedDestroys.push_back({Ref<GameObject>(object), _time.GameTime() + delaySeconds});
        return;
    }
    MarkForDestroy(*object);
    _hasDestroyRequests = true;
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyRequested) return;
    if (component == component->_gameObject->_transform) {
        _log.Error("[Destroy] a transform cannot be destroyed; destroy its game object instead");
        return;
    }
    component->_destroyRequested = true;
    _hasDestroyRequests = true;
}

// Flushes every request outstanding in the world, not just this object, so other marked objects
// are freed here too.
void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    Destroy(object);
    FlushDestroyed();
}

// Marks the object, its components and its descendants. It leaves _hasDestroyRequests alone; the
// caller has to set it.
void World::MarkForDestroy(GameObject& object) {
    if (object._destroyRequested) return;
    object._destroyRequested = true;
    for (auto& c : object._components) c->_destroyRequested = true;
    for (Transform* child : object._transform->Children()) MarkForDestroy(child->GetGameObject());
}

// Works in rounds. Each round ends the lifecycle of everything marked, and memory is freed only
// after a round in which no callback asked for more, so callbacks don't meet half-freed objects.
void World::FlushDestroyed() {
    while (_hasDestroyRequests) {
        _hasDestroyRequests = false;
        // Lifecycle ends first, while every object is still whole: per object, OnDisable, then what the object
        // and its doomed components own is disposed, then OnDestroy.
        for (size_t i = 0; i < _objects.size(); ++i) {
            GameObject& go = *_objects[i];
            bool any = false;
            for (size_t k = 0; k < go._components.size(); ++k) {
                Component& c = *go._components[k];
                if (!c._destroyRequested || !c._gameObject) continue;
                any = true;
                if (c._enabledInEffect) DeactivateComponent(c);
            }
            // A doomed object has at least its transform marked, so it gets past this line; an
            // object losing a single component does too.
            if (!any) continue;
            if (go._destroyRequested) DisposeOwned(go._owned, go._name);
            for (size_t k = 0; k < go._components.size(); ++k) {
                Component& c = *go._components[k];
                if (c._destroyRequested && c._gameObject) DisposeOwned(c._owned, go._name);
            }
            for (size_t k = 0; k < go._components.size(); ++k) {
                Component& c = *go._components[k];
                // OnDestroy goes only to components that had their Awake. Clearing the flag keeps
                // a further round from calling it again.
                if (!c._destroyRequested || !c._gameObject || !c._awoken) continue;
                c._awoken = false;
                Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
        }
        if (_hasDestroyRequests) continue;  // callbacks asked for more; end their lifecycles too
        // Has to come before anything is freed, because it reads the marks through the index's raw
        // pointers.
        PurgeIndex();
        std::vector<std::unique_ptr<GameObject>> doomed;
        for (auto& o : _objects)
            if (o->_destroyRequested) o->_transform->DetachFromParent();
        for (auto& o : _objects) {
            if (o->_destroyRequested) {
                o->_transform->_children.clear();
                // The objects are moved out first and die in doomed.clear(), after the empty slots
                // have been erased from the list.
                doomed.push_back(std::move(o));
            } else {
                std::erase_if(o->_components,
                              [&](const std::unique_ptr<Component>& c) { return c->_destroyRequested; });
            }
        }
        std::erase(_objects, nullptr);
        doomed.clear();
    }
    // Drops scenes in the state UnloadSceneAsync leaves them in, now that their objects are gone.
    // A scene still being built is not loaded either, but has its world set and so is kept.
    std::erase_if(_scenes, [](const std::unique_ptr<Scene>& s) { return !s->_loaded && !s->_world; });
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // A second registration under the same name replaces the first.
    _sceneBuilders[std::move(name)] = std::move(builder);
}

// Runs the builder with Awake held back, then wakes the scene's roots. An unknown name throws, but
// a builder that throws is only logged, and the scene stays loaded with what was made so far.
Scene& World::BuildScene(const std::string& name) {
    auto it = _sceneBuilders.find(name);
    if (it == _sceneBuilders.end())
        throw SceneLoadError(
            fmt::format("Scene '{}' couldn't be loaded because it has not been added to the build settings", name));
    _scenes.push_back(std::make_unique<Scene>(name, _nextSceneHandle++));
    Scene& scene = *_scenes.back();
    scene._world = this;
    // Remembered because a builder may itself load another scene.
    Scene* previous = _buildingScene;
    _buildingScene = &scene;
    ++_suppressAwake;
    try {
        it->second(*this, scene);
    } catch (...) {
        --_suppressAwake;
        _buildingScene = previous;
        ReportException(std::current_exception(), "building scene " + name);
    }
    // After a failed build the handler has already lowered the counter and restored the previous
    // scene, so this test is false and the counter is not lowered twice.
    if (_buildingScene == &scene) --_suppressAwake;
    scene._loaded = true;
    if (!_activeScene) _activeScene = &scene;
    // Objects that components make while the scene wakes up belong to that scene too.
    if (_suppressAwake == 0)
        for (GameObject* root : scene.RootObjects()) AwakenTree(*root);
    _buildingScene = previous;
    return scene;
}

// Loading a scene that is already loaded returns that one; no second copy is built.
Scene& World::LoadScene(const std::string& name) {
    if (Scene* loaded = GetSceneByName(name)) return *loaded;
    return BuildScene(name);
}

Scene& World::EnsureActiveScene() {
    if (_activeScene) return *_activeScene;
    // Like a fresh editor session: objects made before any scene loads live in an empty, untitled scene.
    _scenes.push_back(std::make_unique<Scene>("Untitled", _nextSceneHandle++));
    Scene& scene = *_scenes.back();
    scene._world = this;
    scene._loaded = true;
    _activeScene = &scene;
    return scene;
}

// An unknown name throws here, not through the operation. A call during frame 10 is due at frame
// 11, and Step builds the scene then, before that frame's Start and Update calls.
std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name))
        throw SceneLoadError(
            fmt::format("Scene '{}' couldn't be loaded because it has not been added to the build settings", name));
    auto op = std::make_shared<AsyncOperation>(*this);
    _pendingLoads.push_back({name, op, _time.FrameCount() + 1});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(*this);
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        const std::string message = fmt::format("[UnloadScene] no loaded scene named '{}'", name);
        _log.Error(message);
        // Unlike LoadSceneAsync, a missing scene is reported through the operation as well as the
        // log, and nothing is thrown.
        op->Fail(std::make_exception_ptr(SceneLoadError(message)));
        return op;
    }
    _pendingUnloads.push_back({name, op, _time.FrameCount()});
    for (GameObject* go : AllObjects(true))
        if (go->_scene == scene) MarkForDestroy(*go);
    _hasDestroyRequests = true;
    // From here on lookups by name no longer find the scene, so loading the same name in this
    // frame builds a new one. The old one is freed by FlushDestroyed, after its objects.
    scene->_loaded = false;
    scene->_world = nullptr;
    if (_activeScene == scene) {
        _activeScene = nullptr;
        // The earliest remaining loaded scene becomes active. With none left there is no active
        // scene until one is needed or built.
        for (auto& s : _scenes)
            if (s->_loaded) {
                _activeScene = s.get();
                break;
            }
    }
    return op;
}

Scene* World::GetSceneByName(const std::string& name) const {
    for (const auto& s : _scenes)
        if (s->_loaded && s->_name == name) return s.get();
    return nullptr;
}

void World::MoveGameObjectToScene(GameObject& root, Scene& scene) {
    if (!scene._loaded || root.IsTemplate()) return;
    // Taken from its parent first, since a child belongs to its parent's scene; the object ends up
    // as a root.
    root._transform->SetParent(nullptr, true);
    root.SetSceneRecursive(&scene);
}

bool World::SetActiveScene(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) return false;
    _activeScene = s;
    return true;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    LoadedScenes(out);
    return out;
}

// Fills the caller's vector, so its memory can be used again from call to call.
void World::LoadedScenes(std::vector<Scene*>& out) const {
    out.clear();
    for (const auto& s : _scenes)
        if (s->_loaded) out.push_back(s.get());
}

void World::RootObjects(const Scene& scene, std::vector<GameObject*>& out) const {
    out.clear();
    // Also true for an unloaded scene, whose world is null, so the result is then empty.
    if (scene._world != this) return;
    for (const auto& o : _objects)
        if (o->_scene == &scene && !o->_destroyRequested && !o->_transform->Parent()) out.push_back(o.get());
}

// ---------------------------------------------------------------- finding by type

bool World::Reportable(const TypedComponent& t, bool includeInactive) {
    const Component& c = *t.component;
    const GameObject& go = *c._gameObject;
    // Having no scene is what hides templates, even when inactive components are asked for.
    if (!go._scene || go._destroyRequested || c._destroyRequested) return false;
    return includeInactive || (go._activeInHierarchy && c.IsActiveAndEnabled());
}

void World::IndexComponent(Component& c) {
    // The key is the component's actual class, not the type it is referred to by. The map holds
    // plain pointers to lists owned by _typeLists, and these stay valid as that vector grows.
    TypeList*& list = _typeListIndex[typeid(c)];
    if (!list) list = _typeLists.emplace_back(std::make_unique<TypeList>()).get();
    const TypedComponent entry{&c, c._gameObject->_order, _nextComponentOrder++};
    // Components join their object's end, and objects are mostly made in order: the place is nearly always last.
    auto& items = list->items;
    // Walks back past objects with a higher order and stops at an equal one. With orders 3, 5, 9,
    // a new component of object 5 goes after the existing 5, so components of one object keep the
    // order they were added in.
    auto at = items.end();
    while (at != items.begin() && std::prev(at)->objectOrder > entry.objectOrder) --at;
    items.insert(at, entry);
}

void World::PurgeIndex() {
    for (auto& list : _typeLists)
        std::erase_if(list->items, [](const TypedComponent& t) {
            return t.component->_destroyRequested || t.component->_gameObject->_destroyRequested;
        });
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (const auto& o : _objects)
        if (o && o->_scene && !o->_destroyRequested && (includeInactive || o->_activeInHierarchy))
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (o->_scene && !o->_destroyRequested && o->_activeInHierarchy && o->_tag == tag) out.push_back(o.get());
    return out;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (const auto& o : _objects)
        if (o->_scene && !o->_destroyRequested && o->_activeInHierarchy && o->_tag == tag) return o.get();
    return nullptr;
}

// The list is in creation order, so the oldest match wins when names repeat. Inactive objects and
// templates are not found.
GameObject* World::Find(const std::string& name) const {
    for (const auto& o : _objects)
        if (o->_scene && !o->_destroyRequested && o->_activeInHierarchy && o->_name == name) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------- frame loop

template <class F>
void World::Guarded(Component& c, const char* where, F&& f) {
    // Game code runs inside this, so one failing component does not keep the others from their
    // turn.
    try {
        f();
    } catch (...) {
        ReportException(std::current_exception(),
                        fmt::format("{} of {}", where, c._gameObject ? c._gameObject->_name : "?"));
    }
}

void World::DisposeOwned(CompositeDisposable& owned, const std::string& objectName) {
    try {
        owned.Dispose();
    } catch (...) {
        ReportException(std::current_exception(), "ending what " + objectName + " owned");
    }
}

void World::ReportException(const std::exception_ptr& error, const std::string& where) {
    // Rethrows the stored exception, the way to get at its type and message.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        _log.Error(fmt::format("[Exception] {}: {}", where, e.what()));
    } catch (...) {
        _log.Error(fmt::format("[Exception] {}: unknown error", where));
    }
}

void World::ForEachLiveComponent(const std::function<void(Component&)>& f) {
    // The count is fixed at the start, so objects made by a callback wait for the next walk. The
    // current size is tested as well, since a callback may shrink the list through
    // DestroyImmediate.
    const size_t count = _objects.size();
    for (size_t i = 0; i < count && i < _objects.size(); ++i) {
        GameObject* go = _objects[i].get();
        if (!go || !go->_scene || go->_destroyRequested || !go->_activeInHierarchy) continue;
        for (size_t k = 0; k < go->_components.size(); ++k) {
            Component& c = *go->_components[k];
            if (c._enabledInEffect && !c._destroyRequested) f(c);
        }
    }
}

void World::RunStarts() {
    // The queue is taken over first, so components enabled by a Start wait for the next frame.
    // Those disabled by now are dropped, and enabling them again puts them back in the queue.
    auto pending = std::move(_pendingStarts);
    _pendingStarts.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
}

// Tells how long, in unscaled seconds, the world can go without a Step: the shortest wait among
// delayed destructions, systems and live components, or 0 when work is already queued.
double World::IdleFor() const {
    if (_applicationPaused) return Time::kForever;
    if (!_posted.empty() || !_pendingLoads.empty() || !_pendingUnloads.empty() || !_pendingStarts.empty() ||
        _hasDestroyRequests)
        return 0;
    double idle = Time::kForever;
    for (const auto& d : _delayedDestroys)
        if (d.object) idle = std::min(idle, _time.UnscaledSeconds(d.dueTime - _time.GameTime()));
    for (const auto& system : _systems) {
        if (idle <= 0) return 0;
        idle = std::min(idle, system->IdleFor());
    }
    for (const auto& go : _objects) {
        if (idle <= 0) return 0;
        if (!go || !go->_scene || go->_destroyRequested || !go->_activeInHierarchy) continue;
        for (const auto& c : go->_components)
            if (c->_enabledInEffect && !c->_destroyRequested) idle = std::min(idle, c->IdleFor());
    }
    // An overdue destruction gives a negative wait, which counts as 0.
    return std::max(idle, 0.0);
}

void World::Post(std::function<void()> action) { _posted.push_back(std::move(action)); }

// Runs one frame: input, due scene loads, Start, Update, the systems' update, posted actions,
// LateUpdate, destruction and finished unloads. Changing this order changes what each callback
// sees within a frame.
void World::Step(double unscaledDelta) {
    // While paused the clock gets a zero delta, but a Step still runs all the callbacks.
    _time.Advance(_applicationPaused ? 0.0 : unscaledDelta);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Tick(eFramePhase::Input);

    // Scene loads due this frame finish now; their completions run before anyone's Update.
    const int64_t frame = _time.FrameCount();
    std::vector<PendingLoad> due;
    // Due loads are moved out before any is built, because a builder or a completion may queue
    // further loads in the same vector.
    std::erase_if(_pendingLoads, [&](PendingLoad& p) {
        if (p.dueFrame > frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (auto& p : due) {
        try {
            // The scene may have been loaded directly in the meantime; the operation then
            // completes without building it again.
            if (!GetSceneByName(p.name)) BuildScene(p.name);
            p.op->Complete(p.name);
        } catch (...) {
            p.op->Fail(std::current_exception());
        }
    }

    RunStarts();
    ForEachLiveComponent([&](Component& c) {
        // A component enabled during this walk has had no Start yet, so its first Update comes
        // after RunStarts in a later frame.
        if (c._started) Guarded(c, "Update", [&] { c.Update(); });
    });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Tick(eFramePhase::Update);
    // Runs as many actions as were waiting at the start. If three wait and the first posts a
    // fourth, the fourth runs in the next frame.
    for (size_t n = _posted.size(); n > 0 && !_posted.empty(); --n) {
        auto action = std::move(_posted.front());
        _posted.pop_front();
        try {
            action();
        } catch (...) {
            ReportException(std::current_exception(), "posted action");
        }
    }
    ForEachLiveComponent([&](Component& c) {
        if (c._started) Guarded(c, "LateUpdate", [&] { c.LateUpdate(); });
    });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Tick(eFramePhase::LateUpdate);

    const double now = _time.GameTime();
    std::erase_if(_delayedDestroys, [&](DelayedDestroy& d) {
        if (!d.object) return true;
        // The small tolerance keeps rounding in the summed frame times from putting a destruction
        // off by a frame.
        if (d.dueTime > now + 1e-9) return false;
        // Given no delay, Destroy only marks the object and adds nothing to the list being
        // filtered here.
        Destroy(d.object.Get());
        return true;
    });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Tick(eFramePhase::EndOfFrame);
    FlushDestroyed();

    // Unloads started this frame are over: their objects are gone.
    auto unloaded = std::move(_pendingUnloads);
    // Emptied before the completions run, so an unload requested by one of them is kept for the
    // next frame's flush.
    _pendingUnloads.clear();
    for (auto& u : unloaded) {
        try {
            u.op->Complete(u.name);
        } catch (...) {
            ReportException(std::current_exception(), "scene unload completion of " + u.name);
        }
    }
}

void World::DataWritten(const std::filesystem::path& file) {
    if (!_options.dataWritten) return;
    try {
        // The host's handler may throw; that is logged, and the write that led here still counts
        // as done.
        _options.dataWritten(file);
    } catch (...) {
        ReportException(std::current_exception(), "storing " + file.string());
    }
}

void World::NotifyApplicationPause(bool paused) {
    _applicationPaused = paused;
    // Components are told before the preferences are saved, so what they store in the callback is
    // included. Resuming saves nothing.
    ForEachLiveComponent(
        [&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
    if (paused) _preferences->Save();
}

void World::NotifyApplicationQuit() {
    ForEachLiveComponent([&](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    _preferences->Save();
    // Only sets a flag; the objects live on until the world is destroyed.
    _quitRequested = true;
}

}  // namespace engine
