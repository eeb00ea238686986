/*
 * Finds the font files for regular, bold and emoji text, or fails with a message for the user. A
 * text or emoji font named in the settings is binding: if it cannot be read, the search ends there
 * and nothing else is tried. Without one, fixed candidate paths are tried in order, then
 * fontconfig if the search allows it. An empty path stands for "not found" between the helpers.
 */
#include "engine/sdl/FontLocator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace engine::sdl {

namespace {

// The error code overload makes a missing path answer false instead of throwing. The type is
// checked first because opening a directory for reading can succeed; opening the file then proves
// the permissions.
bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    return f != nullptr;
}

#ifdef __EMSCRIPTEN__
// A page has no fontconfig; its fonts come with its files.
std::filesystem::path Fontconfig(const std::string&, const std::string&) { return {}; }
#else
// Asks fontconfig's library for the best match of a pattern. It always answers with some font, so the family it
// reports must be the one asked for.
std::filesystem::path Fontconfig(const std::string& pattern, const std::string& family) {
    if (!FcInit()) return {};
    // The game asks only while it starts, so fontconfig's configuration and caches go once it has answered; kept,
    // they would stay allocated for the whole run.
    const struct Release {
        // Declared before the patterns, this is destroyed after them, so both are freed while the
        // library is still up. It also covers every early return below.
        ~Release() { FcFini(); }
    } release;
    std::unique_ptr<FcPattern, void (*)(FcPattern*)> asked(
        FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())), &FcPatternDestroy);
    if (!asked) return {};
    // Fontconfig expects both substitutions, configuration rules first and then defaults, before a
    // pattern is matched.
    FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern);
    FcDefaultSubstitute(asked.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, void (*)(FcPattern*)> match(FcFontMatch(nullptr, asked.get(), &result),
                                                           &FcPatternDestroy);
    if (!match || result != FcResultMatch) return {};
    bool familyMatches = false;
    FcChar8* name = nullptr;
    // A font can list several family names, so all are walked, and one containing the requested
    // name is enough. Asked for DejaVu Sans, an answer listing only Noto Sans is refused.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (std::string(reinterpret_cast<const char*>(name)).find(family) != std::string::npos) familyMatches = true;
    FcChar8* file = nullptr;
    if (!familyMatches || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
    // The string belongs to the matched pattern, so it is copied into the path before the pattern
    // is destroyed on return.
    return std::filesystem::path(reinterpret_cast<const char*>(file));
}
#endif

// The pattern may add a style to the family, as in "DejaVu Sans:bold", so the plain family is
// passed separately for checking the answer. Fontconfig's file is opened too before it is
// accepted.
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

// An unset variable reads as an empty string, which Locate treats as no setting; building a string
// from null would be undefined.
std::string FromEnv(const char* name) {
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

// The error is written only when nothing is returned; on success it keeps whatever the caller had
// in it.
std::optional<FontPaths> FontLocator::Locate(const FontSettings& settings, const FontSearch& search,
                                             std::string& error) {
    FontPaths paths;
    if (!settings.textFont.empty()) {
        if (!IsReadableFile(settings.textFont)) {
            error = "the text font '" + settings.textFont + "' (set by --font or BRINVALE_FONT) cannot be read";
            return std::nullopt;
        }
        // The bold path stays empty here, so a chosen text font is never paired with a bold face
        // from the search.
        paths.text = settings.textFont;
    } else {
        paths.text = Find(search.textCandidates, search.useFontconfig, "DejaVu Sans", "DejaVu Sans");
        if (paths.text.empty()) {
            error =
                "the font DejaVu Sans was not found: install the Debian package fonts-dejavu-core "
                "(or point --font or BRINVALE_FONT at a TTF file)";
            return std::nullopt;
        }
        // A missing bold face is no failure, unlike a missing text or emoji font: the path just
        // stays empty.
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
        // Reached only once the text font is settled, so when both fonts are missing the message
        // names the text font.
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
