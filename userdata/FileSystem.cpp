#include "userdata/FileSystem.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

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
    int Release() { return std::exchange(_fd, -1); }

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
    // Only a definite "not there" counts as missing; anything else is left for the read to report.
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

std::string PosixFileSystem::Read(const std::filesystem::path& path) const {
    FileDescriptor file(OpenRetrying(path, O_RDONLY));
    if (file.Get() < 0) Fail("cannot open", path);
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot read", path);
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

void PosixFileSystem::Write(const std::filesystem::path& path, std::string_view bytes) {
    // The save is the player's alone.
    int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // An empty folder where the file goes holds nothing; it makes way.
    if (fd < 0 && errno == EISDIR && ::rmdir(path.c_str()) == 0)
        fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FileDescriptor file(fd);
    if (file.Get() < 0) Fail("cannot create", path);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot write", path);
        done += static_cast<size_t>(n);
    }
    if (::close(file.Release()) != 0) Fail("cannot close", path);
}

void PosixFileSystem::Flush(const std::filesystem::path& path) {
    FileDescriptor file(OpenRetrying(path, O_RDONLY));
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
