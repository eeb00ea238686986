/*
 * Reads a file whole and counts leftover temporary files beside it, giving an empty result for a
 * missing file or folder.
 */
#include "tests/testkit/Files.h"

#include <fstream>
#include <sstream>

namespace testkit {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountTemporaries(const std::filesystem::path& file) {
    const std::string stem = file.filename().string() + ".tmp";
    int count = 0;
    std::error_code ec;
    // A missing folder sets ec and yields an empty range, so the count stays 0.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // For "user", "user.tmp" and "user.tmp.a1" count, but "user.tmpx" lacks the dot.
        if (name == stem || (name.starts_with(stem + ".") && name != stem + ".bak")) ++count;
    }
    return count;
}

}  // namespace testkit
