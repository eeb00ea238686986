/*
 * Reads the scene table from JSON, first from text and then as an asset loaded through the world's
 * resources, and checks that bad input is refused with its place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "flow/SceneSettings.h"
#include "tests/testkit/Harness.h"

TEST(SceneSettings, ReadsTheTableAndRefusesMalformedTextWithItsPlace) {
    const auto settings =
        flow::SceneSettings::Parse(R"({"dataTable": [{"displayName": "Harbour", "sceneName": "HarbourLevel"}, {}]})");
    EXPECT_EQ(settings.GetSceneName(0), "HarbourLevel");
    EXPECT_EQ(settings.GetDisplayGameName(0), "Harbour");
    EXPECT_EQ(settings.GetSceneName(2), std::nullopt);
    // Text that cannot be read is reported by line and column, and a value of the wrong type by
    // its path in the document. The number 1e400 begins at column 16, right after the bracket.
    for (const auto& [text, place] : {std::pair{"{\"dataTable\": [1e400]}", "line 1, column 16: number overflow"},
                                      std::pair{"{\"dataTable\": {}}", "/dataTable: "},
                                      std::pair{"{\"dataTable\": [{\"sceneName\": 3}]}", "/dataTable/0/sceneName: "}}) {
        try {
            flow::SceneSettings::Parse(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& e) {
            // rfind with position 0 matches only at the start, so this tests a prefix and leaves
            // the rest of the message free.
            EXPECT_EQ(std::string(e.what()).rfind(place, 0), 0u) << e.what();
        }
    }
}

TEST(SceneSettings, AMalformedAssetIsAnAssetErrorNamingItsFile) {
    testkit::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "Settings");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(assets.Path() / "Settings" / "SceneSettings.json") << "{\"dataTable\": [,]}";
    testkit::Harness h(engine::WorldOptions{.assetRoot = assets.Path()});
    h.ExpectError("SceneSettings.json) cannot be used: it is malformed at line 1, column 16");
    EXPECT_EQ(h.World().GetResources().Load<flow::SceneSettings>(flow::SceneSettings::ResourcePath), nullptr);
    EXPECT_EQ(h.World().GetResources().AssetErrors().size(), 1u);
}
