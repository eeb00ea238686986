#pragma once
// Loading of the JSON data assets through engine::Resources: a missing asset answers null; a malformed one is
// reported once as an asset error (the log and the screen), naming the file and where in it the fault is, and answers
// the empty asset, whose queries give the neutral answers of missing data.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "config/JsonFormatError.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace config {

// `check` raises JsonFormatError for a fault the reader alone does not see (a design that cannot be played).
template <class T>
std::shared_ptr<T> LoadJsonAsset(engine::Resources& resources, const std::string& path, std::string_view tag,
                                 const std::function<void(const T&)>& check = {}) {
    const std::optional<std::string> text = resources.LoadText(path);
    if (!text) return nullptr;
    try {
        auto asset = std::make_shared<T>(T::FromText(*text));
        if (check) check(*asset);
        return asset;
    } catch (const JsonFormatError& e) {
        const auto file = resources.Locate(path);
        resources.ReportAssetError("[" + std::string(tag) + "] " + path + " (" + (file ? file->string() : path) +
                                   ") is malformed at " + e.what());
        return std::make_shared<T>();
    }
}

}  // namespace config
