#pragma once
// What the fuzz targets share: a broken promise stops the run with a message (libFuzzer keeps the input that
// caused it), and a scratch folder in memory-backed storage for the targets that read files.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, what);
    std::abort();
}

// A folder of this process, emptied before each input.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        const std::filesystem::path shm("/dev/shm");
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        auto path = base / ("brinvale-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

// The whole file, or "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// A file of the shipped content.
inline std::string ShippedFile(const std::string& relative) {
    return ReadFile(std::filesystem::path(BRINVALE_FUZZ_SOURCE_DIR) / relative);
}

// Splits an input into parts at a separator line, so that one input can be several files.
inline std::vector<std::string> SplitParts(std::string_view data, std::string_view separator = "\n====\n") {
    std::vector<std::string> parts;
    for (;;) {
        const size_t at = data.find(separator);
        parts.emplace_back(data.substr(0, at));
        if (at == std::string_view::npos) return parts;
        data.remove_prefix(at + separator.size());
    }
}

// A located error: "line L, column C: ..." for text that is not JSON, or a JSON pointer "/..." for a value.
inline bool IsLocated(std::string_view message) { return message.starts_with("line ") || message.starts_with("/"); }

inline const std::filesystem::path& FreshScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir(), ec);
    std::filesystem::create_directories(ScratchDir(), ec);
    return ScratchDir();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ::fuzz::Broken(#condition, __FILE__, __LINE__))
