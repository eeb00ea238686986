#pragma once
// Stored preferences: a small key-value store kept as JSON in the data directory ("prefs.json").
// Values survive across runs once Save() has run (the world saves on pause and quit). A file that is not a JSON
// object is set aside ("prefs.json.unreadable") with one log line and the store starts empty; a temporary file
// left by an interrupted save is removed.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace engine {

class Preferences {
public:
    Preferences(std::filesystem::path file, Log& log);

    bool HasKey(const std::string& key) const { return Values().count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    // Writes the store to disk (temporary file, flushed, then renamed). Failures are logged, never raised.
    void Save();
    // Told with the file's path after every Save() that wrote it.
    Preferences& AttachWritten(std::function<void(const std::filesystem::path&)> written);

private:
    // The file is read on first use, so that what it says about a damaged file reaches the log's sinks.
    std::map<std::string, std::string>& Values() const;
    void Load() const;
    std::filesystem::path _file;
    Log& _log;
    mutable std::map<std::string, std::string> _values;
    mutable bool _loaded = false;
    bool _dirty = false;
    std::function<void(const std::filesystem::path&)> _written;
};

}  // namespace engine
