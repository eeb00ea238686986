/*
 * Checks the panel that puts asset errors on screen, from a failing load through to the wrapped
 * label text. GameOnAssets writes the test's files into a temporary asset folder, loads a scene
 * with only the panel in it and steps the world. A test then loads an asset or calls
 * ShowWatchError and steps once more before it reads ShownText, since the panel brings its label
 * up to date during a step. The last test calls Wrap directly and needs no world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "tests/testkit/Harness.h"
#include "ui/AssetErrorPanelBehaviour.h"

namespace {

// A scene holding the panel, on an asset folder that holds `files` and takes the rest from the shipped assets.
struct GameOnAssets {
    using Files = std::vector<std::pair<std::string, std::string>>;
    explicit GameOnAssets(const Files& files)
        : h(engine::WorldOptions{
              .dataDir = data.Path(), .assetRoot = assets.Path(), .fallbackAssetRoot = content::ShippedAssetRoot()}) {
        for (const auto& [name, text] : files) {
            // Names carry a subfolder, such as LvData/, and an output stream does not create
            // folders.
            std::filesystem::create_directories((assets.Path() / name).parent_path());
            std::ofstream(assets.Path() / name, std::ios::binary) << text;
        }
        h.World().RegisterScene("Panel", [](engine::World& w, engine::Scene&) {
            w.CreateUIObject("AssetErrors").AddComponent<ui::AssetErrorPanelBehaviour>();
        });
        h.World().LoadScene("Panel");
        h.Step(2);
    }
    // The text on screen: the panel's label while it is shown, else nothing.
    std::string ShownText() {
        engine::GameObject* text = h.World().Find(ui::AssetErrorPanelBehaviour::kTextName);
        const std::string shown = text ? text->GetComponent<engine::Text>()->text : "";
        auto* panel = h.World().FindObjectOfType<ui::AssetErrorPanelBehaviour>();
        // This is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
        // value. It also fails when the scene has no panel.
        EXPECT_TRUE(panel && panel->ShownText() == shown) << "the panel says what it shows";
        return shown;
    }
    // The folders are declared before the harness: its initializer reads their paths, and reverse
    // destruction keeps them until the world is gone.
    testkit::TempDir data;
    testkit::TempDir assets;
    testkit::Harness h;
};

}  // namespace

TEST(AssetErrorPanel, AMalformedAssetShowsItsFileAndPlaceOnScreen) {
    // 1e400 is beyond the largest double, about 1.8e308. On the second line two spaces, the brace,
    // the 18-character quoted key, the colon and a space fill columns 1 to 23, so the number
    // starts at column 24.
    GameOnAssets game(
        GameOnAssets::Files{{"LvData/LevelConfig.json", "{\"levels\": [\n  {\"largeLevelHeader\": 1e400}]}"}});
    game.h.ExpectError("LevelConfig.json) is malformed at line 2, column 24");
    EXPECT_EQ(game.ShownText(), "") << "nothing has read the asset yet";
    // As the in-game controller does when a level starts.
    ASSERT_NE(game.h.World().GetResources().Load<LevelDesignData>("LvData/LevelConfig"), nullptr);
    ASSERT_NE(game.h.World().GetResources().Load<ItemConfig>("InGame/ItemConfig"), nullptr);
    game.h.Step();
    const std::string shown = game.ShownText();
    // Wrapping puts line breaks at spaces or inside a long path; read without them.
    const auto unwrapped = [](std::string text) {
        std::erase_if(text, [](char c) { return c == '\n' || c == ' '; });
        return text;
    };
    // Both sides are stripped, as the expected sentence has spaces of its own and the temporary
    // path may have some too.
    EXPECT_NE(unwrapped(shown).find(unwrapped((game.assets.Path() / "LvData/LevelConfig.json").string() +
                                              ") is malformed at line 2, column 24: number overflow parsing '1e400'")),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("ItemConfig"), std::string::npos) << "the shipped item configuration is fine";
    // Walks the label line by line. The last line has no newline, so find gives npos and min turns
    // that into the text's end; start then passes the size and the loop ends.
    for (size_t start = 0; start < shown.size();) {
        const size_t end = std::min(shown.find('\n', start), shown.size());
        EXPECT_LE(end - start, ui::AssetErrorPanelBehaviour::kLineLength) << shown.substr(start, end - start);
        start = end + 1;
    }
}

TEST(AssetErrorPanel, StaysHiddenWhileEveryAssetIsFine) {
    GameOnAssets game(GameOnAssets::Files{});
    game.h.World().GetResources().Load<LevelDesignData>("LvData/LevelConfig");
    game.h.Step();
    // Hidden means that Find no longer gives the panel object; the component is still there, as
    // ShownText checks.
    EXPECT_EQ(game.h.World().Find(ui::AssetErrorPanelBehaviour::kPanelName), nullptr) << "hidden";
    EXPECT_EQ(game.ShownText(), "");
}

TEST(AssetErrorPanel, AWatchErrorShowsBelowTheAssetsUntilItIsWithdrawn) {
    GameOnAssets game(GameOnAssets::Files{});
    auto* panel = game.h.World().FindObjectOfType<ui::AssetErrorPanelBehaviour>();
    ASSERT_NE(panel, nullptr);
    const std::string error = "The edited levels cannot be played:\nlevels/01/stage1.tsv:2:2: no character 'Z'";
    panel->ShowWatchError(error);
    game.h.Step();
    EXPECT_EQ(game.ShownText(), error) << "each line of the error on a line of its own";
    EXPECT_NE(game.h.World().Find(ui::AssetErrorPanelBehaviour::kPanelName), nullptr) << "shown";

    // An empty text withdraws the watch error.
    panel->ShowWatchError("");
    game.h.Step();
    EXPECT_EQ(game.h.World().Find(ui::AssetErrorPanelBehaviour::kPanelName), nullptr) << "hidden again";
    EXPECT_EQ(game.ShownText(), "");
}

TEST(AssetErrorPanel, WrapsAtSpacesAndCutsWordsLongerThanALine) {
    // "one two" is exactly 7 characters and stays whole; " three" would make it 13.
    EXPECT_EQ(ui::AssetErrorPanelBehaviour::Wrap("one two three", 7), "one two\nthree");
    // The 17-character path is cut into 6, 6 and 5; "/path x" would be 7, so x moves to the next
    // line.
    EXPECT_EQ(ui::AssetErrorPanelBehaviour::Wrap("/a/very/long/path x", 6), "/a/ver\ny/long\n/path\nx");
    // "é é" is 3 characters but 5 bytes in UTF-8, so a byte count would break it earlier.
    EXPECT_EQ(ui::AssetErrorPanelBehaviour::Wrap("é é é", 3), "é é\né") << "characters, not bytes";
}
