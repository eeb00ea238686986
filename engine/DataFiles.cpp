/*
 * Turns POSIX file calls into bounded reads that answer a status and writes that answer an error
 * text. A read opens a descriptor first, and ReadOpened then examines that descriptor, so the
 * check and the bytes concern the same file. A replacement has a fixed order: pick a temporary
 * name, create and flush that file, rename it over the target. The helpers report failure through
 * errno, which therefore has to survive the closing of descriptors on the way out.
 */
#include "engine/DataFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// Closes on every way out, keeping the errno of the step that failed.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    // errno is put back because callers read it after this has run: when openat fails in
    // OpenInFolder, the folder is closed on return and OpenFailure still gets openat's error.
    ~Descriptor() {
        if (_fd < 0) return;
        const int saved = errno;
        ::close(_fd);
        errno = saved;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    // Closes now and answers whether the close went well (a written file can fail only here).
    bool Close() {
        // Forgotten before it is closed, so that the destructor does not close the same number
        // again, which another open may have been given by then.
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

bool WriteAll(int fd, std::string_view bytes) {
    // A write may take only part of its bytes: if 4096 of 10000 go first, the next call starts at
    // offset 4096 with 5904 left.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // Writing 0 bytes sets no errno and could repeat without end, so it is reported as a full
        // disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int OpenInFolder(const std::filesystem::path& file, int flags, mode_t mode) {
    int folder;
    do {
        folder = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0) return -1;
    Descriptor closeFolder(folder);
    const std::string name = file.filename().string();
    if (name.empty()) {
        errno = EISDIR;
        return -1;
    }
    int fd;
    do {
        // O_NOFOLLOW covers this last name only; links among the folders before it are followed by
        // the open above. The caller owns the descriptor returned.
        fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

namespace {

DataFileRead OpenFailure(const std::filesystem::path& file, int error) {
    DataFileRead result;
    // Not there, or a folder on its way is a file, so that nothing can be there.
    if (error == ENOENT || error == ENOTDIR) return result;
    struct stat link {};
    // ELOOP also comes from too many links on the way to the file, so lstat confirms that the last
    // name itself is a link; otherwise the file counts as Unreadable.
    if (error == ELOOP && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        result.status = eDataFileRead::NotAFile;
        result.problem = "is a link, which the game does not follow";
        return result;
    }
    result.status = eDataFileRead::Unreadable;
    result.problem = "cannot be opened: " + ErrnoText(error);
    return result;
}

// Reads what `fd` (opened non-blocking) holds when it is a regular file of at most `maxBytes`.
DataFileRead ReadOpened(int opened, size_t maxBytes) {
    DataFileRead result;
    Descriptor fd(opened);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        result.status = eDataFileRead::Unreadable;
        result.problem = "cannot be examined: " + ErrnoText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = eDataFileRead::NotAFile;
        result.problem = KindOf(info.st_mode);
        return result;
    }
    const auto tooLarge = [&] {
        result.status = eDataFileRead::TooLarge;
        result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
        return result;
    };
    // Refuses by the reported size before reading anything, which also keeps the reserve below
    // within maxBytes. A size equal to maxBytes passes.
    if (info.st_size < 0 || static_cast<uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    result.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[4096];
    // Reads until the end, whatever st_size said: with a bound of 5000, a file of 4000 bytes that
    // has grown to 6000 may give 4096, then 1904 more, and is refused with no bytes kept.
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = eDataFileRead::Unreadable;
            result.problem = "cannot be read: " + ErrnoText(errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (result.bytes.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    result.status = eDataFileRead::Ok;
    return result;
}

}  // namespace

DataFileRead ReadDataFile(const std::filesystem::path& file, size_t maxBytes) {
    // Non-blocking, so that a FIFO in the file's place is refused at once instead of waiting for a writer.
    const int fd = OpenInFolder(file, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return OpenFailure(file, errno);
    return ReadOpened(fd, maxBytes);
}

DataFileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return OpenFailure(file, errno);
    return ReadOpened(fd, maxBytes);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes) {
    auto read = ReadDataFile(file, maxBytes);
    if (read.status != eDataFileRead::Ok) return std::nullopt;
    return std::move(read.bytes);
}

std::string WriteNewFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode, bool durable) {
    Descriptor fd(OpenInFolder(file, O_WRONLY | O_CREAT | O_EXCL, mode));
    if (fd.Get() < 0) return "cannot create " + file.string() + ": " + ErrnoText(errno);
    bool written = WriteAll(fd.Get(), bytes);
    if (written && durable) {
        int synced;
        do {
            synced = ::fsync(fd.Get());
        } while (synced != 0 && errno == EINTR);
        written = synced == 0;
    }
    // Closed here only when all went well so far; after an earlier failure the destructor closes
    // it, and errno still names the step that failed. The text below is built before the unlink,
    // which may change errno.
    written = written && fd.Close();
    if (written) return {};
    // What was made of it is of no use, and would only fill the disk further.
    const std::string text = "cannot write " + file.string() + ": " + ErrnoText(errno);
    ::unlink(file.c_str());
    return text;
}

// Does not look whether the name is taken; the exclusive create in WriteNewFile fails on a clash.
std::filesystem::path UniqueTemporaryPath(const std::filesystem::path& file) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Both bounds are inclusive: 62 characters and the closing zero make a sizeof of 63, so the
    // last index is 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string name = file.string() + ".tmp.";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

void RemoveStaleTemporaries(const std::filesystem::path& file) {
    DIR* folder = ::opendir(FolderOf(file).c_str());
    if (!folder) return;
    const std::string stem = file.filename().string() + ".tmp";
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(stem)) continue;
        const std::string_view rest = name.substr(stem.size());
        // Has to match the names UniqueTemporaryPath makes. For "save.json.tmp.aB3xY9" the rest is
        // ".aB3xY9", 7 characters, and the file goes; ".bak" has 4 and stays.
        const bool unique = rest.size() == 7 && rest[0] == '.' &&
                            std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isalnum(c) != 0; });
        if (!rest.empty() && !unique) continue;
        ::unlinkat(::dirfd(folder), std::string(name).c_str(), 0);
    }
    ::closedir(folder);
}

std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path target = file.string() + ".unreadable" + (n == 1 ? "" : "." + std::to_string(n));
        // Looks at the name itself, so a link whose target is gone still counts as taken.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
        // A rename moves a link itself, never what it points to.
        std::filesystem::rename(file, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    // An error here is not reported by itself; it shows when WriteNewFile cannot open the folder.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = UniqueTemporaryPath(file);
    // On disk before it replaces anything, so that a power cut cannot leave an empty file in place.
    if (std::string error = WriteNewFile(temporary, bytes, 0644, true); !error.empty()) return error;
    // The temporary lies in the same folder, so the rename swaps the name in one step: a reader
    // finds the old contents or the new, not a mixture. When it fails, the old file stays.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string error = "cannot replace " + file.string() + ": " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    return {};
}

std::string AppendToDataFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // With O_NONBLOCK, opening a FIFO that has no reader fails at once; one that has a reader
    // opens, and the mode check refuses it before anything is written.
    Descriptor fd(OpenInFolder(file, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY, 0644));
    if (fd.Get() < 0) return ErrnoText(errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return ErrnoText(errno);
    if (!S_ISREG(info.st_mode)) return KindOf(info.st_mode);
    if (!WriteAll(fd.Get(), bytes)) return ErrnoText(errno);
    if (!fd.Close()) return ErrnoText(errno);
    return {};
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length = 0;
        uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could only start overlong forms and leads above 0xF4 only values past
        // U+10FFFF, so they are refused below, as is a continuation byte without a lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 130, then 8364,
            // which is U+20AC.
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        // Two-byte forms need no overlong test, as their leads start at 0xC2. E0 80 80 gives 0,
        // below 0x800; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000. All three
        // are refused.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

}  // namespace engine
