// The whole game started on an asset folder holding one hostile asset: what the player sees is the asset error
// panel naming the file and the place of the fault, never a black screen, a hang or a raw control byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "engine/Snapshot.h"
#include "flow/FlowManagerBehaviour.h"
#include "tests/testkit/Harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A design of one harbour level of one stage per entry of `stages` (layout, targets), or `levels` as given.
std::string Design(const std::vector<std::pair<std::string, std::string>>& stages,
                   const std::string& scene = "HarbourLevel", const std::string& itemType = "Ship") {
    json smallLevels = json::array();
    for (const auto& [layout, targets] : stages)
        smallLevels.push_back({{"layoutText", layout}, {"targetItemText", targets}});
    const json header = {{"sceneFileName", scene},
                         {"sceneFileRef", scene},
                         {"itemTypeDefines", {{{"itemType", itemType}, {"settingChar", "A"}}}}};
    return json{{"levels", {{{"largeLevelHeader", header}, {"smallLevels", smallLevels}}}}}.dump();
}

std::string Row(int cells) {
    std::string row = "A1";
    for (int i = 1; i < cells; ++i) row += "\tA1";
    return row;
}

struct HostileAssetCase {
    const char* name;
    // Puts the hostile asset at `file`, the asset's file in the asset folder.
    std::function<void(const fs::path& file)> plant;
    // What the panel says after the file's name; the shown text is read without its line breaks.
    std::string shown;
    // Who reports it: the file cannot be read at all, or it was read and is refused.
    const char* reporter = "[LevelDesignData]";
    const char* asset = "LvData/LevelConfig";
    // Without a level design no level starts; without the item configuration the level shows no items.
    bool levelShown = false;
    // An error the refusal leads to, as a stage refused for having no target it can name.
    const char* alsoLogged = nullptr;
};

void PrintTo(const HostileAssetCase& c, std::ostream* os) { *os << c.name; }

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
std::function<void(const fs::path&)> Writes(std::string bytes) {
    return [bytes = std::move(bytes)](const fs::path& file) { Write(file, bytes); };
}

class HostileAsset : public testing::TestWithParam<HostileAssetCase> {};

TEST_P(HostileAsset, ThePanelNamesTheFaultAndTheGameRunsOn) {
    const HostileAssetCase& c = GetParam();
    testkit::TempDir data, assets;
    const fs::path file = assets.Path() / (std::string(c.asset) + ".json");
    fs::create_directories(file.parent_path());
    c.plant(file);
    testkit::Harness h(engine::WorldOptions{
        .dataDir = data.Path(), .assetRoot = assets.Path(), .fallbackAssetRoot = content::ShippedAssetRoot()});
    h.ExpectError(std::string(c.reporter) + " " + c.asset + " (" + file.string() + ")");
    if (!c.levelShown) h.ExpectError("[FlowManagerBehaviour] FlowInGame stopped");
    if (c.alsoLogged) h.ExpectError(c.alsoLogged);
    std::vector<std::string> lines;
    h.Log().AddSink([&lines](const engine::LogLine& line) { lines.push_back(line.text); });
    content::RegisterContent(h.World());
    content::StartGame(h.World());
    h.Step(60);

    const json snapshot = engine::Snapshot::Take(h.World());
    json panel;
    for (const auto& object : snapshot["objects"])
        if (object["components"].contains("AssetErrorPanelBehaviour"))
            panel = object["components"]["AssetErrorPanelBehaviour"];
    ASSERT_TRUE(panel.is_object()) << "the panel is in the scene";
    EXPECT_EQ(panel["shown"], true);
    std::string text = panel["text"];
    std::erase(text, '\n');
    std::string wanted = c.shown;
    std::erase(wanted, ' ');
    std::string unspaced = text;
    std::erase(unspaced, ' ');
    EXPECT_NE(unspaced.find(wanted), std::string::npos) << text;
    const auto* manager = h.World().FindObjectOfType<flow::FlowManagerBehaviour>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CurrentLoadedSceneName().has_value(), c.levelShown);
    for (const std::string& line : lines)
        EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                                 [](char ch) { return (ch >= 0 && ch < 0x20 && ch != '\t') || ch == 0x7F; }))
            << "a raw control byte in the log: " << json(line).dump();
}

// The game's own item configuration with the first item type given `grades` grades.
std::function<void(const fs::path&)> ItemConfigWithGrades(size_t grades) {
    return [grades](const fs::path& file) {
        std::ifstream in(content::ShippedAssetRoot() / "InGame" / "ItemConfig.json");
        json config = json::parse(in);
        json& chain = config["configs"][0]["gradeData"];
        while (chain.size() < grades) chain.push_back(chain[0]);
        Write(file, config.dump());
    };
}

std::vector<HostileAssetCase> Cases() {
    const std::string six = Row(6);
    return {
        {"GridOfSevenColumns", Writes(Design({{Row(7), "A2"}})),
         "/levels/0/smallLevels/0/layoutText: a grid of 7 columns by 1 rows; a stage holds at most 6 x 6"},
        {"GridOfSevenRows",
         Writes(Design({{six + "\n" + six + "\n" + six + "\n" + six + "\n" + six + "\n" + six + "\n" + six, "A2"}})),
         "/levels/0/smallLevels/0/layoutText: a grid of 6 columns by 7 rows"},
        {"AMillionColumns", Writes(Design({{Row(1000000), "A2"}})),
         "/levels/0/smallLevels/0/layoutText: longer than 1024 characters"},
        {"SeventeenStages", Writes(Design(std::vector<std::pair<std::string, std::string>>(17, {"A1\tA1", "A2"}))),
         "/levels/0/smallLevels: 17 stages, more than the 16 a level design may hold"},
        {"GradeZero", Writes(Design({{"A0\tA1", "A2"}})),
         "/levels/0/smallLevels/0/layoutText: row 1 column 1: \"A0\" does not write a grade from 1 to 256"},
        {"GradeMinusOne", Writes(Design({{"A1\tA-1", "A2"}})),
         "/levels/0/smallLevels/0/layoutText: row 1 column 2: \"A-1\" does not write a grade from 1 to 256"},
        {"GradeOfTwentyDigits", Writes(Design({{"A1\tA99999999999999999999", "A2"}})),
         "row 1 column 2: \"A99999999999999999999\" does not write a grade from 1 to 256"},
        {"TargetPastTheLargestNumber", Writes(Design({{"A1\tA1", "A2147483648"}})),
         "/levels/0/smallLevels/0/targetItemText: target 1: \"A2147483648\" does not write a grade from 1 to 256"},
        {"NoLevels", Writes(R"({"levels": []})"), "is malformed at /levels: the design holds no levels"},
        {"EmptySceneName", Writes(Design({{"A1\tA1", "A2"}}, "")),
         "/levels/0/largeLevelHeader/sceneFileName: the level names no scene to be shown in"},
        {"LevelWithoutStages", Writes(Design({})), "/levels/0/smallLevels: the level has no stages"},
        {"EscapeAndBellInAName", Writes(Design({{"A1\tA1", "A2"}}, "HarbourLevel", "Ship\x1B]0;owned\x07")),
         "unknown item type \"Ship\\x1B]0;owned\\x07\""},
        {"NulInAName", Writes(Design({{"A1\tA1", "A2"}}, "HarbourLevel", std::string("Sh\0ip", 5))),
         "unknown item type \"Sh\\x00ip\""},
        {"AFolder", [](const fs::path& file) { fs::create_directory(file); }, "cannot be used: it is a folder",
         "[Resources]"},
        {"AFifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "cannot be used: it is a FIFO", "[Resources]"},
        {"LinkedToDevZero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "cannot be used: it is a device, not a file", "[Resources]"},
        {"ItemTypeOf257Grades", ItemConfigWithGrades(257),
         "/configs/0/gradeData: 257 grades, more than the 256 an item type may have", "[ItemConfig]",
         "InGame/ItemConfig", true, "LvData/LevelConfig: level 1 stage 1: no rescue target"},
        {"LargerThanAnyAsset", Writes(std::string(9u << 20, ' ')), "cannot be used: it is larger than", "[Resources]"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileAsset, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileAssetCase>& c) { return std::string(c.param.name); });

}  // namespace
