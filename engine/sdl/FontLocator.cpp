/*
 * Settles which font files to draw with, testing that each one opens before it is handed out.
 * Locate takes a configured path as final: when it cannot be read the call fails instead of
 * falling back. Only an empty setting starts a search, which tries the candidate paths in order
 * and then, if allowed, the file fc-match reports. Text is settled before emoji, so when both are
 * missing the error speaks of the text font.
 */
#include "engine/sdl/FontLocator.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine::sdl {

namespace {

// Opening the file is the real test, since a regular file may still refuse to be read. The
// error_code overload makes a missing path answer false instead of throwing.
bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    return f != nullptr;
}

// Asks fontconfig for a family. The pattern is one of our fixed strings, never outside input. fc-match always
// answers with some font, so the family it reports must be the one asked for.
std::filesystem::path Fontconfig(const std::string& pattern, const std::string& family) {
    // Family and file are printed on separate lines, so the first newline splits the answer.
    // Without fc-match the output is empty, no newline is found and the path comes back empty.
    const std::string command = "fc-match --format='%{family}\\n%{file}\\n' '" + pattern + "' 2>/dev/null";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) out += buffer.data();
    const size_t newline = out.find('\n');
    if (newline == std::string::npos) return {};
    const std::string families = out.substr(0, newline);
    std::string file = out.substr(newline + 1);
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
    // A substring test, because fontconfig may report several family names joined by commas.
    if (families.find(family) == std::string::npos) return {};
    return file;
}

std::filesystem::path Find(const std::vector<std::filesystem::path>& candidates, bool useFontconfig,
                           const std::string& pattern, const std::string& family) {
    for (const auto& c : candidates)
        if (IsReadableFile(c)) return c;
    if (useFontconfig) {
        auto found = Fontconfig(pattern, family);
        if (!found.empty() && IsReadableFile(found)) return found;
    }
    return {};
}

std::string FromEnv(const char* name) {
    // getenv answers null for an unset variable, which must not reach a std::string. Unset and
    // empty look the same to Locate: no setting.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

FontSettings FontSettings::FromEnvironment() { return {FromEnv("BRINVALE_FONT"), FromEnv("BRINVALE_EMOJI_FONT")}; }

FontSearch FontSearch::Standard() {
    FontSearch s;
    s.textCandidates = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    s.boldCandidates = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    s.emojiCandidates = {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};
    return s;
}

std::optional<FontPaths> FontLocator::Locate(const FontSettings& settings, const FontSearch& search,
                                             std::string& error) {
    FontPaths paths;
    if (!settings.textFont.empty()) {
        if (!IsReadableFile(settings.textFont)) {
            error = "the text font '" + settings.textFont + "' (set by --font or BRINVALE_FONT) cannot be read";
            return std::nullopt;
        }
        paths.text = settings.textFont;
    } else {
        paths.text = Find(search.textCandidates, search.useFontconfig, "DejaVu Sans", "DejaVu Sans");
        if (paths.text.empty()) {
            error =
                "the font DejaVu Sans was not found: install the Debian package fonts-dejavu-core "
                "(or point --font or BRINVALE_FONT at a TTF file)";
            return std::nullopt;
        }
        // Searched only beside the default text font: with a configured one boldText stays empty.
        // A missing bold face is not an error.
        paths.boldText = Find(search.boldCandidates, search.useFontconfig, "DejaVu Sans:bold", "DejaVu Sans");
        // Without a bold face fontconfig answers the regular one; bold is then emboldened instead.
        if (paths.boldText == paths.text) paths.boldText.clear();
    }
    if (!settings.emojiFont.empty()) {
        if (!IsReadableFile(settings.emojiFont)) {
            error = "the emoji font '" + settings.emojiFont +
                    "' (set by --emoji-font or BRINVALE_EMOJI_FONT) cannot be read";
            return std::nullopt;
        }
        paths.emoji = settings.emojiFont;
    } else {
        paths.emoji = Find(search.emojiCandidates, search.useFontconfig, "Noto Color Emoji", "Noto Color Emoji");
        if (paths.emoji.empty()) {
            error =
                "the font Noto Color Emoji was not found: install the Debian package fonts-noto-color-emoji "
                "(or point --emoji-font or BRINVALE_EMOJI_FONT at a colour emoji font)";
            return std::nullopt;
        }
    }
    return paths;
}

}  // namespace engine::sdl
