#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

bool DataFolderLock::Take(const std::filesystem::path& folder, std::string& error) {
#ifdef __EMSCRIPTEN__
    // A page has its one data folder to itself.
    (void)folder;
    (void)error;
    return true;
#else
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / kFileName;
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (_fd < 0) return true;
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(_fd, holder, sizeof holder - 1, 0);
        std::string pid(holder, n > 0 ? static_cast<size_t>(n) : 0);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        ::close(_fd);
        _fd = -1;
        if (cause != EWOULDBLOCK) return true;
        error = fmt::format(
            "another Brinvale{} is playing on the data folder {}; close it first, or give this one "
            "another --data-dir",
            pid.empty() ? "" : " (process " + pid + ")", folder.string());
        return false;
    }
    // Who holds it, for the message a second game gives.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(_fd, 0) != 0 || ::pwrite(_fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds all the same; a second game's message only goes without the process number.
    }
    return true;
#endif
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace app
