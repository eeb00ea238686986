// Finding the text and emoji fonts, and the one line that names what to install when one is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/sdl/FontLocator.h"

namespace {

using namespace engine::sdl;

TEST(FontLocator, FindsTheInstalledFonts) {
    std::string error;
    const auto fonts = FontLocator::Locate({}, FontSearch::Standard(), error);
    ASSERT_TRUE(fonts) << error;
    EXPECT_NE(fonts->text.filename().string().find("DejaVuSans"), std::string::npos);
    EXPECT_NE(fonts->emoji.filename().string().find("NotoColorEmoji"), std::string::npos);
}

TEST(FontLocator, FontconfigAnswersWithoutAShellOrAProgramOnThePath) {
    // No Debian path to try, and no fc-match reachable: only fontconfig's library can answer.
    FontSearch libraryOnly;
    libraryOnly.textCandidates = {"/nonexistent/DejaVuSans.ttf"};
    libraryOnly.emojiCandidates = {"/nonexistent/NotoColorEmoji.ttf"};
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", "/nonexistent", 1);
    std::string error;
    const auto fonts = FontLocator::Locate({}, libraryOnly, error);
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(fonts) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(fonts->text)) << fonts->text;
    EXPECT_NE(fonts->text.filename().string().find("DejaVuSans"), std::string::npos) << fonts->text;
    EXPECT_NE(fonts->emoji.filename().string().find("NotoColorEmoji"), std::string::npos) << fonts->emoji;
}

TEST(FontLocator, MissingFontNamesTheDebianPackageOrTheSetting) {
    const FontSearch standard = FontSearch::Standard();
    FontSearch nowhere;
    nowhere.useFontconfig = false;
    nowhere.textCandidates = {"/nonexistent/DejaVuSans.ttf"};
    nowhere.emojiCandidates = {"/nonexistent/NotoColorEmoji.ttf"};
    FontSearch noEmoji = standard;
    noEmoji.useFontconfig = false;
    noEmoji.emojiCandidates = {"/nonexistent/NotoColorEmoji.ttf"};
    const struct {
        const char* what;
        FontSettings settings;
        FontSearch search;
        const char* expected;
    } cases[] = {
        {"no text font", {}, nowhere, "install the Debian package fonts-dejavu-core"},
        {"no emoji font", {}, noEmoji, "install the Debian package fonts-noto-color-emoji"},
        {"unreadable text setting",
         {"/nonexistent/mine.ttf", ""},
         standard,
         "'/nonexistent/mine.ttf' (set by --font or BRINVALE_FONT)"},
        {"unreadable emoji setting",
         {"", "/nonexistent/emoji.ttf"},
         standard,
         "'/nonexistent/emoji.ttf' (set by --emoji-font"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(FontLocator::Locate(c.settings, c.search, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(FontLocator, SettingWinsOverTheSearch) {
    const FontSearch standard = FontSearch::Standard();
    std::string error;
    const auto found = FontLocator::Locate({}, standard, error);
    ASSERT_TRUE(found) << error;
    FontSearch nowhere;
    nowhere.useFontconfig = false;
    const auto fonts = FontLocator::Locate(
        {found->boldText.empty() ? found->text.string() : found->boldText.string(), found->emoji.string()}, nowhere,
        error);
    ASSERT_TRUE(fonts) << error;
    EXPECT_EQ(fonts->text, found->boldText.empty() ? found->text : found->boldText);
    EXPECT_EQ(fonts->emoji, found->emoji);
}

}  // namespace
