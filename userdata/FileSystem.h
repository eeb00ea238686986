#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace userdata {

class FileSystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The few file operations a save needs, each one a step that can fail on its own (raising FileSystemError).
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool Exists(const std::filesystem::path& path) const = 0;
    virtual std::string Read(const std::filesystem::path& path) const = 0;
    // Creates or truncates the file and writes every byte; not yet durable.
    virtual void Write(const std::filesystem::path& path, std::string_view bytes) = 0;
    // Makes a file's contents, or a directory's entries, durable.
    virtual void Flush(const std::filesystem::path& path) = 0;
    // Replaces `to` atomically when it exists.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Deletes the file when there is one.
    virtual void Remove(const std::filesystem::path& path) = 0;
};

// The real disk, through open/write/fsync/rename/unlink.
class PosixFileSystem final : public IFileSystem {
public:
    bool Exists(const std::filesystem::path& path) const override;
    std::string Read(const std::filesystem::path& path) const override;
    void Write(const std::filesystem::path& path, std::string_view bytes) override;
    void Flush(const std::filesystem::path& path) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void Remove(const std::filesystem::path& path) override;
};

}  // namespace userdata
