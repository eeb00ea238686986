/*
 * Turns resource paths into template objects, file text and typed assets, each made on demand. A
 * template is built once by its registered builder; a typed asset comes from the loader for its
 * type and is cached for later loads. File text goes through Locate and LoadText, and a file that
 * is there but unusable ends up in ReportAssetError.
 */
#include "engine/Resources.h"

#include <system_error>

#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder, bool uiRoot) {
    _templateBuilders[std::move(path)] = {std::move(builder), uiRoot};
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    if (auto it = _templates.find(path); it != _templates.end()) return it->second;
    auto b = _templateBuilders.find(path);
    if (b == _templateBuilders.end()) return nullptr;
    const auto slash = path.find_last_of('/');
    // The root is named after the last part of the path: "ui/Panel" gives "Panel", and a path
    // without a slash is used whole.
    GameObject& root =
        _world.CreateTemplateRoot(slash == std::string::npos ? path : path.substr(slash + 1), b->second.second);
    b->second.first(root);
    _templates[path] = &root;
    return &root;
}

std::optional<std::filesystem::path> Resources::Locate(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    const std::filesystem::path rel(path);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    for (const auto* root : {&_assetRoot, &_fallbackRoot}) {
        if (root->empty()) continue;
        // Every ending is tried in one root before the next root, so "levels/1.tsv" in the asset
        // root wins over "levels/1.json" in the fallback root.
        for (const char* ext : {".json", ".txt", ".tsv", ""}) {
            auto candidate = *root / (path + ext);
            // Whatever stands under the name (a folder, a FIFO, a device) is the asset's file, so that it is
            // reported instead of passed over for the game's own.
            const auto status = std::filesystem::status(candidate, ec);
            // A folder under the bare name is passed over, while a folder named with an ending,
            // such as "a.json", is returned.
            if (std::filesystem::exists(status) && !(ext[0] == '\0' && std::filesystem::is_directory(status)))
                return candidate;
        }
    }
    return std::nullopt;
}

void Resources::ReportAssetError(const std::string& message) {
    // Shown on screen as the log shows it, control characters escaped.
    _assetErrors.push_back(Log::Printable(message));
    _world.GetLog().Error(message);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    auto read = ReadRegularFile(*file, kMaxAssetBytes);
    if (read.status == eDataFileRead::Ok) return std::move(read.bytes);
    if (read.status != eDataFileRead::Missing)
        ReportAssetError("[Resources] " + path + " (" + file->string() + ") cannot be used: it " + read.problem);
    return std::nullopt;
}

std::shared_ptr<void> Resources::LoadErased(const std::string& path, std::type_index type) {
    Key key{path, type};
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    auto loader = _loaders.find(type);
    if (loader == _loaders.end()) return nullptr;
    auto asset = loader->second(*this, path);
    // A null result is not cached, so the next load of this path runs the loader again.
    if (asset) _cache[key] = asset;
    return asset;
}

std::shared_ptr<AsyncOperation> Resources::LoadAsyncErased(const std::string& /*path*/,
                                                           std::function<std::any()> load) {
    auto op = std::make_shared<AsyncOperation>(_world);
    // The load finishes between frames, never inside the call that started it.
    _world.Post([op, load = std::move(load)] {
        try {
            op->Complete(load());
        } catch (...) {
            op->Fail(std::current_exception());
        }
    });
    return op;
}

void Resources::UnloadUnusedAssets() {
    // A count of 1 means only the cache holds the asset. One held by another cached asset may
    // survive until a later call, depending on the order in which entries are visited.
    std::erase_if(_cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
