/*
 * Reads whole text files with their encoding checked, and writes files through a temporary
 * neighbour that is renamed into place. Failures of either are raised as ToolError with the path
 * the caller gave, never the temporary one.
 */
#include "authoring/FileText.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

#include "authoring/ToolError.h"
#include "config/Utf16Text.h"

namespace levels {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Call it right after the failure, before another library call can change errno.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

std::string ReadUtf8File(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ToolError(path.string(), "no such file");
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw ToolError(path.string(), "cannot open: " + ErrnoText());
    std::string bytes;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) throw ToolError(path.string(), "cannot read: " + ErrnoText());

    const std::string_view view = bytes;
    if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF"))
        throw ToolError(path.string(), "saved as UTF-16; save it as UTF-8");
    const size_t mark = view.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    try {
        // The converted text is discarded; the call is made for its exception. Offsets count from
        // after the mark, so 5 becomes byte 8 of a marked file.
        config::Utf8ToUtf16(view.substr(mark));
    } catch (const config::Utf8DecodeError& e) {
        throw ToolError(path.string(),
                        "not UTF-8 text: malformed byte sequence at byte " + std::to_string(e.Offset() + mark));
    }
    return bytes.substr(mark);
}

void WriteFileReplacing(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary = path;
    // The same folder keeps the rename within one file system, and the process id keeps concurrent
    // runs apart.
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        File file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
        if (!file) throw ToolError(path.string(), "cannot write: " + ErrnoText());
        // Data goes from the stdio buffer to the system, then to storage, before the rename
        // exposes it.
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                             std::fflush(file.get()) == 0 && ::fsync(::fileno(file.get())) == 0;
        if (!written) {
            // Saved first, because remove can overwrite errno.
            const std::string reason = ErrnoText();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw ToolError(path.string(), "cannot write: " + reason);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw ToolError(path.string(), "cannot write: " + ec.message());
    }
}

}  // namespace levels
