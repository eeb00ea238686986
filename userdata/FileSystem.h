#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace userdata {

// Why a step failed, where the caller must tell them apart.
enum class eFileFault {
    // Anything else: permission, resources, a full disk, a path too long, an input error.
    Other,
    // Nothing of that name.
    Missing,
    // A link, folder, FIFO, device or socket where a file was expected.
    NotAFile,
    // Larger than any file a save writes.
    TooLarge,
};

class FileSystemError : public std::runtime_error {
public:
    explicit FileSystemError(const std::string& what, eFileFault fault = eFileFault::Other)
        : std::runtime_error(what), _fault(fault) {}
    eFileFault Fault() const { return _fault; }

private:
    eFileFault _fault;
};

// The few file operations a save needs, each one a step that can fail on its own (raising FileSystemError).
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Whether anything (a link too) has that name.
    virtual bool Exists(const std::filesystem::path& path) const = 0;
    // The bytes of a regular file; a link or anything else in its place is refused, never followed or waited on.
    virtual std::string Read(const std::filesystem::path& path) const = 0;
    // Creates the file, which must not exist yet, and writes every byte; not yet durable. What a failed write
    // made is removed.
    virtual void Write(const std::filesystem::path& path, std::string_view bytes) = 0;
    // Makes a file's contents, or a directory's entries, durable.
    virtual void Flush(const std::filesystem::path& path) = 0;
    // Replaces `to` atomically when it exists.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Deletes the file when there is one.
    virtual void Remove(const std::filesystem::path& path) = 0;
};

// The real disk, through openat/write/fsync/rename/unlink, never following a link in a file's place.
class PosixFileSystem final : public IFileSystem {
public:
    // Far larger than any save; a larger file is refused before it is read whole.
    static constexpr size_t kMaxReadBytes = 1 << 20;

    bool Exists(const std::filesystem::path& path) const override;
    std::string Read(const std::filesystem::path& path) const override;
    void Write(const std::filesystem::path& path, std::string_view bytes) override;
    void Flush(const std::filesystem::path& path) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void Remove(const std::filesystem::path& path) override;
};

}  // namespace userdata
