#pragma once
// Scenes: a named set of root objects. Scenes are built by registered builders when loaded.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    // The scene's root objects in creation order (excluding ones already asked to be destroyed).
    std::vector<GameObject*> RootObjects() const;

private:
    friend class World;
    std::string _name;
    int _handle;
    bool _loaded = false;
    World* _world = nullptr;
};

// Fills a scene with its objects. Objects created while it runs belong to the scene being built.
using SceneBuilder = std::function<void(World& world, Scene& scene)>;

}  // namespace engine
