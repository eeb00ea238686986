/*
 * Keeps string pairs in memory, filled from a JSON object on first access and written back as a
 * whole by Save. Reads and changes reach the map through Values(), which triggers that single
 * load. Changes set _dirty, and without it Save returns at once, so an unchanged store is never
 * rewritten.
 */
#include "engine/Preferences.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/DataFiles.h"
#include "engine/JsonText.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file, Log& log) : _file(std::move(file)), _log(log) {}

std::map<std::string, std::string>& Preferences::Values() const {
    if (!_loaded) {
        // Set before Load, so a log sink that reads preferences while Load reports a damaged file
        // gets the still empty map instead of starting a second load.
        _loaded = true;
        Load();
    }
    return _values;
}

void Preferences::Load() const {
    if (_file.empty()) return;
    // An interrupted save never replaced the file; its half-written copy is of no use.
    RemoveStaleTemporaries(_file);
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still goes on to the
    // read. A file that does not exist returns here without a log line.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, ec))) return;
    std::string problem;
    nlohmann::json doc;
    if (auto read = ReadDataFile(_file); read.status == eDataFileRead::Ok) {
        try {
            doc = ParseJsonText(read.bytes);
            if (!doc.is_object()) problem = "is not a JSON object";
        } catch (const JsonTextError& e) {
            problem = std::string("is malformed at ") + e.what();
        }
    } else {
        problem = read.problem;
    }
    if (!problem.empty()) {
        // Kept for whoever wants to look at it; the run goes on with empty preferences and saves a new file.
        const auto aside = SetAsideDamagedFile(_file);
        _log.Error("[Preferences] " + _file.string() + " " + problem + "; " +
                   (aside ? "it is kept as " + aside->filename().string() + " and " : "") +
                   "the preferences start empty");
        return;
    }
    // Values that are not strings are skipped, and since Save writes only _values, the next save
    // that writes drops them from the file.
    for (const auto& [key, value] : doc.items())
        if (value.is_string()) _values[key] = value.get<std::string>();
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = Values().find(key);
    return it == _values.end() ? fallback : it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
    _dirty = true;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = Values().find(key);
    if (it == _values.end()) return fallback;
    try {
        size_t used = 0;
        const int v = std::stoi(it->second, &used);
        // The whole text must be a number: "12" gives 12, while "12px" stops after 2 of 4
        // characters and gives the fallback. Empty or out-of-range text throws and ends in the
        // catch below.
        return used == it->second.size() ? v : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

void Preferences::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

void Preferences::DeleteKey(const std::string& key) {
    if (Values().erase(key)) _dirty = true;
}

void Preferences::Save() {
    if (!_dirty || _file.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : _values) doc[k] = v;
    // A value that is not UTF-8 is stored with its bad bytes replaced rather than not stored at all.
    const std::string error =
        ReplaceFileContents(_file, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    // _dirty stays set on failure, so a later Save tries again.
    if (!error.empty()) {
        _log.Error("[Preferences] " + error);
        return;
    }
    _dirty = false;
    if (_written) _written(_file);
}

Preferences& Preferences::AttachWritten(std::function<void(const std::filesystem::path&)> written) {
    _written = std::move(written);
    return *this;
}

}  // namespace engine
