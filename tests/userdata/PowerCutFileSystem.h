#pragma once
// A disk in memory that remembers what is durable: written bytes become durable when their file is flushed,
// new names, renames and deletions when their folder is flushed. PowerCut() forgets everything else, as a
// phone that loses power does (a file whose name is durable but whose bytes are not comes back empty).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "userdata/FileSystem.h"

class PowerCutFileSystem final : public userdata::IFileSystem {
public:
    // Runs before every mutating step, with the step's number from 0.
    std::function<void(int step)> beforeStep;

    void PowerCut() {
        _names = _durableNames;
        for (auto& [inode, bytes] : _bytes) bytes = _durableBytes.count(inode) ? _durableBytes[inode] : std::string();
    }
    int Steps() const { return _steps; }

    bool Exists(const std::filesystem::path& path) const override { return _names.count(path) != 0; }
    std::string Read(const std::filesystem::path& path) const override {
        const auto it = _names.find(path);
        if (it == _names.end()) throw userdata::FileSystemError("no such file: " + path.string());
        return _bytes.at(it->second);
    }
    void Write(const std::filesystem::path& path, std::string_view bytes) override {
        Step();
        // Truncating an existing file keeps its inode, as open(O_TRUNC) does.
        auto it = _names.find(path);
        const uint64_t inode = it != _names.end() ? it->second : _nextInode++;
        _names[path] = inode;
        _bytes[inode] = std::string(bytes);
    }
    void Flush(const std::filesystem::path& path) override {
        Step();
        if (const auto it = _names.find(path); it != _names.end()) {
            _durableBytes[it->second] = _bytes[it->second];
            return;
        }
        // A folder: every name in it is durable as it stands now.
        _durableNames = _names;
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        Step();
        const auto it = _names.find(from);
        if (it == _names.end()) throw userdata::FileSystemError("no such file: " + from.string());
        const uint64_t inode = it->second;
        _names.erase(it);
        _names[to] = inode;
    }
    void Remove(const std::filesystem::path& path) override {
        Step();
        _names.erase(path);
    }

private:
    void Step() {
        if (beforeStep) beforeStep(_steps);
        ++_steps;
    }
    std::map<std::filesystem::path, uint64_t> _names;
    std::map<std::filesystem::path, uint64_t> _durableNames;
    std::map<uint64_t, std::string> _bytes;
    std::map<uint64_t, std::string> _durableBytes;
    uint64_t _nextInode = 1;
    int _steps = 0;
};
