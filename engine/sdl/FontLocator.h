#pragma once
// Finds the two fonts the game draws with: DejaVu Sans for text and Noto Color Emoji for emoji pictures.
// An explicit setting wins (a flag, else BRINVALE_FONT / BRINVALE_EMOJI_FONT); otherwise the Debian paths,
// then fontconfig. A font that cannot be found is one clear line naming the Debian package to install.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdl {

struct FontSettings {
    std::string textFont;
    std::string emojiFont;
    // Settings from the environment, used where the fields above are empty.
    static FontSettings FromEnvironment();
};

struct FontPaths {
    std::filesystem::path text;
    // Empty when no bold face was found: bold text is then emboldened from the regular face.
    std::filesystem::path boldText;
    std::filesystem::path emoji;
};

struct FontSearch {
    std::vector<std::filesystem::path> textCandidates;
    std::vector<std::filesystem::path> boldCandidates;
    std::vector<std::filesystem::path> emojiCandidates;
    bool useFontconfig = true;
    // The Debian locations, with fontconfig.
    static FontSearch Standard();
};

class FontLocator {
public:
    // The fonts, or nullopt with `error` set to the one line to show.
    static std::optional<FontPaths> Locate(const FontSettings& settings, const FontSearch& search, std::string& error);
};

}  // namespace engine::sdl
