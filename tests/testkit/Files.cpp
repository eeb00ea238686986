/*
 * Streams the file's whole buffer into a string, in binary mode so that line ends stay as they
 * are.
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

}  // namespace testkit
