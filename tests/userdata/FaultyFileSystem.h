#pragma once
// The real disk with faults on demand: one chosen step of a save fails once, or fails and so does every
// mutating step after it. Every mutating step is recorded in order.
#include <functional>
#include <string>
#include <vector>

#include "userdata/FileSystem.h"

enum class eFaultMode { Once, FromThenOn };

class FaultyFileSystem final : public userdata::IFileSystem {
public:
    // Mutating step number `step` (0-based, counted from now) fails.
    void FailAt(int step, eFaultMode mode) {
        _failAt = _count + step;
        _mode = mode;
    }
    void Heal() { _failAt = -1; }
    const std::vector<std::string>& Steps() const { return _steps; }
    void ClearSteps() { _steps.clear(); }
    // Runs while a file is being written (before its bytes land).
    std::function<void()> onWrite;

    bool Exists(const std::filesystem::path& path) const override { return _disk.Exists(path); }
    std::string Read(const std::filesystem::path& path) const override { return _disk.Read(path); }
    void Write(const std::filesystem::path& path, std::string_view bytes) override {
        if (onWrite) onWrite();
        if (Failing("write " + Name(path))) {
            // A disk that fills up mid-write leaves half a file.
            _disk.Write(path, bytes.substr(0, bytes.size() / 2));
            throw userdata::FileSystemError("injected: write failed");
        }
        _disk.Write(path, bytes);
    }
    void Flush(const std::filesystem::path& path) override {
        const std::string name = std::filesystem::is_directory(path) ? "directory" : Name(path);
        if (Failing("flush " + name)) throw userdata::FileSystemError("injected: flush failed");
        _disk.Flush(path);
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (Failing("rename " + Name(from) + " " + Name(to)))
            throw userdata::FileSystemError("injected: rename failed");
        _disk.Rename(from, to);
    }
    void Remove(const std::filesystem::path& path) override {
        if (Failing("remove " + Name(path))) throw userdata::FileSystemError("injected: remove failed");
        _disk.Remove(path);
    }

private:
    // A commit's temporary file has a name of its own each time ("user.tmp.XXXXXX"); steps name it "user.tmp".
    static std::string Name(const std::filesystem::path& path) {
        std::string name = path.filename().string();
        if (const size_t at = name.find(".tmp.");
            at != std::string::npos && name.size() == at + 11 && name.compare(at, std::string::npos, ".tmp.bak") != 0)
            name.resize(at + 4);
        return name;
    }
    bool Failing(std::string step) {
        _steps.push_back(std::move(step));
        const int index = _count++;
        return _failAt >= 0 && (index == _failAt || (_mode == eFaultMode::FromThenOn && index > _failAt));
    }
    userdata::PosixFileSystem _disk;
    std::vector<std::string> _steps;
    int _count = 0;
    int _failAt = -1;
    eFaultMode _mode = eFaultMode::Once;
};
