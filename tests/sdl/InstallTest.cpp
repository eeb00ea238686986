// The game as a packager and a player get it: `cmake --install` into a prefix, the prefix moved elsewhere, and the
// moved game playing a level headless from its own data; the installed desktop files, icons and man pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/sdl/AppProcess.h"
#include "tests/sdl/SceneReading.h"
#include "tests/testkit/Harness.h"

namespace {

namespace fs = std::filesystem;
using sdltest::AppProcess;
using sdltest::GridItems;
using sdltest::ReadFile;

// The whole suite shares one installed tree, because the install runs once, before the first test.
// The tests take every path from Prefix(), and what one test changes there stays changed for those
// after it: the level test rewrites LevelConfig.json, so no other test may count on the shipped
// levels.
class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(sdltest::AppPath().empty()) << "build the brinvale target first";
        _dir = new testkit::TempDir();
        // Two steps up from the program is the build folder that `cmake --install` takes:
        // build/app/brinvale gives build. The program must stay exactly one folder deep in the
        // build tree for this to hold.
        const fs::path build = sdltest::AppPath().parent_path().parent_path();
        const fs::path first = _dir->Path() / "first";
        // The single quotes keep paths with spaces whole in the shell. Both output streams go to
        // install.log, which the assertion below prints when the command fails.
        const std::string command = std::string("'") + BRINVALE_CMAKE_COMMAND + "' --install '" + build.string() +
                                    "' --prefix '" + first.string() + "' >'" + (_dir->Path() / "install.log").string() +
                                    "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(_dir->Path() / "install.log");
        // Moved after installing, as a packager's staging folder or a copied tree would be.
        fs::create_directories(_dir->Path() / "elsewhere");
        // The rename leaves nothing at the old prefix, so a program that remembered its install
        // path would find no data there. It needs the `elsewhere` folder to exist already.
        fs::rename(first, Prefix());
    }
    static void TearDownTestSuite() {
        // Still null when the setup stopped at its first assertion; deleting null does nothing.
        delete _dir;
        _dir = nullptr;
    }
    static fs::path Prefix() { return _dir->Path() / "elsewhere" / "moved"; }
    static testkit::TempDir* _dir;
};

testkit::TempDir* Install::_dir = nullptr;

TEST_F(Install, TheMovedGamePlaysALevelFromItsOwnData) {
    // The installed level data is changed, so the level shows these items only when it was read from there.
    const fs::path levels = Prefix() / "share" / "brinvale" / "assets" / "LvData" / "LevelConfig.json";
    // A missing file reads as "", which the parser rejects by throwing, so a wrong install path
    // fails the test here.
    nlohmann::json design = nlohmann::json::parse(ReadFile(levels));
    // Tabs part the columns and newlines the rows: A1 stands in columns 0 and 1 of row 0 and,
    // after two empty cells, in column 2 of row 1. These are the cells 0,0 and 1,0 and 2,1
    // expected below.
    design["levels"][0]["smallLevels"][0]["layoutText"] = "A1\tA1\t\n\t\tA1";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game starts.
    std::ofstream(levels, std::ios::binary | std::ios::trunc) << design.dump();

    const fs::path data = _dir->Path() / "data";
    const fs::path snapshot = _dir->Path() / "level.json";
    AppProcess game(Prefix() / "bin" / "brinvale",
                    {"--headless", "--frames", "240", "--dump-scene", snapshot.string(), "--data-dir", data.string()},
                    {{"BRINVALE_ASSETS", std::nullopt}});
    // Wait comes before the snapshot is read, since the game has to finish writing it first.
    ASSERT_EQ(game.Wait(), 0) << game.Err();
    EXPECT_EQ(game.Out(), "") << "a run prints only what was asked for";
    EXPECT_EQ(GridItems(nlohmann::json::parse(ReadFile(snapshot))),
              (std::vector<std::string>{"0,0 Ship 0", "1,0 Ship 0", "2,1 Ship 0"}));
}

TEST_F(Install, EveryProgramTellsTheOneProjectVersionAndHasItsManPage) {
    const std::string version = BRINVALE_VERSION;
    const fs::path man = Prefix() / "share" / "man";
    for (const auto& [program, page] :
         {std::pair{"bin/brinvale", "man6/brinvale.6"}, std::pair{"bin/brinvale-levels", "man1/brinvale-levels.1"},
          std::pair{"bin/brinvale-save", "man1/brinvale-save.1"}}) {
        AppProcess run(Prefix() / program, {"--version"});
        ASSERT_EQ(run.Wait(), 0) << program << ": " << run.Err();
        // The whole output is compared: the bare program name, a space, the version and one
        // newline, with nothing else printed.
        EXPECT_EQ(run.Out(), fs::path(program).filename().string() + " " + version + "\n");
        const std::string text = ReadFile(man / page);
        ASSERT_FALSE(text.empty()) << page;
        // The quotes are part of the search, so a page for 1.2.3 does not pass for version 1.2.
        EXPECT_NE(text.find("\"brinvale " + version + "\""), std::string::npos) << page << " names another version";
        // Every flag the program's help lists is in its page (troff writes a minus as \-).
        AppProcess help(Prefix() / program, {"--help"});
        ASSERT_EQ(help.Wait(), 0);
        const std::string usage = help.Out();
        const std::regex flag(R"(--[a-z][a-z-]*)");
        // The iterator keeps pointers into `usage` and to `flag`, so both are named variables that
        // outlive the loop. A default-made iterator marks the end.
        for (auto it = std::sregex_iterator(usage.begin(), usage.end(), flag); it != std::sregex_iterator(); ++it) {
            // Each minus gets its own backslash: --data-dir is looked for as \-\-data\-dir.
            const std::string escaped = std::regex_replace(it->str(), std::regex("-"), "\\-");
            EXPECT_NE(text.find(escaped), std::string::npos) << page << " lacks " << it->str();
        }
    }
}

TEST_F(Install, TheDesktopEntryNamesTheInstalledProgramAndIcons) {
    const fs::path share = Prefix() / "share";
    const std::string entry = ReadFile(share / "applications" / "org.brinvale.Brinvale.desktop");
    ASSERT_FALSE(entry.empty());
    // The newlines on both sides make this the entire line, so an absolute path or an added
    // argument fails.
    EXPECT_NE(entry.find("\nExec=brinvale\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=org.brinvale.Brinvale\n"), std::string::npos);
    for (const char* icon : {"icons/hicolor/scalable/apps/org.brinvale.Brinvale.svg",
                             "icons/hicolor/512x512/apps/org.brinvale.Brinvale.png", "brinvale/icon.png"})
        EXPECT_TRUE(fs::is_regular_file(share / icon)) << icon;
    const std::string metainfo = ReadFile(share / "metainfo" / "org.brinvale.Brinvale.metainfo.xml");
    // The id must equal the file name of the desktop entry read above, as that is how the metainfo
    // is tied to it.
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">org.brinvale.Brinvale.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<release version=\"" + std::string(BRINVALE_VERSION) + "\""), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(share / "doc" / "brinvale" / "LICENSE"));
}

}  // namespace
