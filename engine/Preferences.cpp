#include "engine/Preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace engine {

Preferences::Preferences(std::filesystem::path file, Log& log) : _file(std::move(file)), _log(log) { Load(); }

void Preferences::Load() {
    std::error_code ec;
    if (_file.empty() || !std::filesystem::exists(_file, ec)) return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        _log.Error("[Preferences] " + _file.string() + " is not a JSON object; starting with empty preferences");
        return;
    }
    for (const auto& [key, value] : doc.items())
        if (value.is_string()) _values[key] = value.get<std::string>();
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    _dirty = true;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    try {
        size_t used = 0;
        const int v = std::stoi(it->second, &used);
        return used == it->second.size() ? v : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

void Preferences::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

void Preferences::DeleteKey(const std::string& key) {
    if (_values.erase(key)) _dirty = true;
}

void Preferences::Save() {
    if (!_dirty || _file.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : _values) doc[k] = v;
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    const auto tmp = _file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2);
        if (!out) {
            _log.Error("[Preferences] could not write " + tmp);
            return;
        }
    }
    std::filesystem::rename(tmp, _file, ec);
    if (ec) {
        _log.Error("[Preferences] could not replace " + _file.string() + ": " + ec.message());
        return;
    }
    _dirty = false;
}

}  // namespace engine
