#include "userdata/FileSystem.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/DataFiles.h"

namespace userdata {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
    throw FileSystemError(fmt::format("{} {}: {}", what, path.string(), std::strerror(errno)));
}

// Closes on every path out; a failing close on a written file is reported by Write itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

int OpenRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

bool PosixFileSystem::Exists(const std::filesystem::path& path) const {
    struct stat info {};
    // Only a definite "not there" (or a file where a folder on its way should be) counts as missing; anything
    // else is left for the read to report.
    return ::lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::string PosixFileSystem::Read(const std::filesystem::path& path) const {
    auto read = engine::ReadDataFile(path, kMaxReadBytes);
    switch (read.status) {
        case engine::eDataFileRead::Ok:
            return std::move(read.bytes);
        case engine::eDataFileRead::Missing:
            throw FileSystemError(fmt::format("{} does not exist", path.string()), eFileFault::Missing);
        case engine::eDataFileRead::NotAFile:
            throw FileSystemError(fmt::format("{} {}", path.string(), read.problem), eFileFault::NotAFile);
        case engine::eDataFileRead::TooLarge:
            throw FileSystemError(fmt::format("{} {}", path.string(), read.problem), eFileFault::TooLarge);
        case engine::eDataFileRead::Unreadable:
            break;
    }
    throw FileSystemError(fmt::format("{} {}", path.string(), read.problem));
}

void PosixFileSystem::Write(const std::filesystem::path& path, std::string_view bytes) {
    // The save is the player's alone.
    if (const std::string error = engine::WriteNewFile(path, bytes, 0600, false); !error.empty())
        throw FileSystemError(error);
}

void PosixFileSystem::Flush(const std::filesystem::path& path) {
    std::error_code ec;
    FileDescriptor file(std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))
                            ? OpenRetrying(path, O_RDONLY | O_DIRECTORY)
                            : engine::OpenInFolder(path, O_RDONLY | O_NONBLOCK));
    if (file.Get() < 0) Fail("cannot open", path);
    int result;
    do {
        result = ::fsync(file.Get());
    } while (result != 0 && errno == EINTR);
    if (result != 0) Fail("cannot flush", path);
}

void PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw FileSystemError(
            fmt::format("cannot move {} to {}: {}", from.string(), to.string(), std::strerror(errno)));
}

void PosixFileSystem::Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
    // An empty folder goes too; one with files in it is never deleted.
    if ((errno == EISDIR || errno == EPERM) && ::rmdir(path.c_str()) == 0) return;
    Fail("cannot delete", path);
}

}  // namespace userdata
