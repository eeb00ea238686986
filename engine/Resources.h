#pragma once
// Resources by path: templates (object trees that Instantiate copies) and data assets (files under the asset
// root, or typed assets made by a loader registered for their type). A missing path answers null.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

class GameObject;
class World;

class Resources {
public:
    using TemplateBuilder = std::function<void(GameObject& root)>;

    explicit Resources(World& world) : _world(world) {}

    void SetAssetRoot(std::filesystem::path root) { _assetRoot = std::move(root); }
    const std::filesystem::path& AssetRoot() const { return _assetRoot; }
    // Where a file the asset root does not hold is looked for next (empty: nowhere).
    void SetFallbackAssetRoot(std::filesystem::path root) { _fallbackRoot = std::move(root); }
    const std::filesystem::path& FallbackAssetRoot() const { return _fallbackRoot; }

    // A template is built once, on its first load, and then kept (never awake) for Instantiate.
    void RegisterTemplate(std::string path, TemplateBuilder builder, bool uiRoot = false);
    GameObject* LoadTemplate(const std::string& path);

    // Larger than any data asset the game could play at full speed (the shipped levels take 61 KB).
    static constexpr size_t kMaxAssetBytes = 8u << 20;

    // The file for a resource path under the asset root: the path with ".json", ".txt" or ".tsv", or as given.
    // Paths that leave the asset root ("..", absolute) are not resources.
    std::optional<std::filesystem::path> Locate(const std::string& path) const;
    // The text of a resource, or none when there is none. One that is there but cannot be used (a folder, FIFO
    // or device in the file's place, larger than kMaxAssetBytes, unreadable) is reported as an asset error.
    std::optional<std::string> LoadText(const std::string& path);

    template <class T>
    void RegisterLoader(std::function<std::shared_ptr<T>(Resources&, const std::string& path)> loader) {
        _loaders[typeid(T)] = [loader = std::move(loader)](
                                  Resources& r, const std::string& p) -> std::shared_ptr<void> { return loader(r, p); };
    }
    // Puts an asset in place at a path (replacing a cached one).
    template <class T>
    void Add(const std::string& path, std::shared_ptr<T> asset) {
        _cache[{path, typeid(T)}] = std::move(asset);
    }
    // The asset of type T at a path: from the cache, else made by the loader registered for T, else by
    // `static std::shared_ptr<T> T::LoadResource(Resources&, const std::string& path)` when T has one;
    // nullptr when there is none.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        if constexpr (requires(Resources & r, const std::string& p) { T::LoadResource(r, p); }) {
            if (!_loaders.count(typeid(T)))
                RegisterLoader<T>([](Resources& r, const std::string& p) { return T::LoadResource(r, p); });
        }
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
    }
    World& GetWorld() const { return _world; }
    // A data asset that exists but cannot be used: the message (naming the file and the place in it) goes to
    // the error log and is kept, so that the game can also show it on screen.
    void ReportAssetError(const std::string& message);
    // Every asset error reported so far, oldest first.
    const std::vector<std::string>& AssetErrors() const { return _assetErrors; }
    // Completes on a later frame; Result() holds a std::shared_ptr<T> (null when missing).
    template <class T>
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& path) {
        return LoadAsyncErased(path, [this, path] { return std::any(Load<T>(path)); });
    }
    // Drops cached data assets that nothing else holds.
    void UnloadUnusedAssets();

private:
    struct Key {
        std::string path;
        std::type_index type;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::string>()(k.path) ^ k.type.hash_code(); }
    };
    std::shared_ptr<void> LoadErased(const std::string& path, std::type_index type);
    std::shared_ptr<AsyncOperation> LoadAsyncErased(const std::string& path, std::function<std::any()> load);

    World& _world;
    std::filesystem::path _assetRoot;
    std::filesystem::path _fallbackRoot;
    std::vector<std::string> _assetErrors;
    std::unordered_map<std::string, std::pair<TemplateBuilder, bool>> _templateBuilders;
    std::unordered_map<std::string, GameObject*> _templates;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(Resources&, const std::string&)>> _loaders;
    std::unordered_map<Key, std::shared_ptr<void>, KeyHash> _cache;
};

}  // namespace engine
