/*
 * Launches a playable level on save files that hold out-of-range numbers and checks how those
 * numbers read back. Each case lays a few members over a fresh player's state and writes the
 * result with the game's own save settings. A chain then starts on that folder and steps until the
 * level takes drags. The corrected value must agree in the saved player, the log and the level's
 * snapshots. The save has to be written before the chain is built on its folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "common/DefineUserData.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "tests/content/ChainFixture.h"
#include "tests/testkit/Printing.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace {

// Reads the shipped level table, so the expected stage limits in the cases below (1 for level 0, 2
// for level 5) depend on its contents and may need updating when those levels change.
std::shared_ptr<LevelDesignData> ShippedDesign() {
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson(nlohmann::json::parse(in)));
}

void WritePlayer(const std::filesystem::path& dataDir, const nlohmann::json& state) {
    nlohmann::json full = {{"name", "YOU"},   {"token", 0}, {"gameLevel", 0},    {"gameStage", 0},
                           {"playerRank", 0}, {"exp", 0},   {"migrationVer", 0}, {"tryLevelCount", 0}};
    // Overlays the case's members one key at a time; a case that gives just gameLevel -1 keeps the
    // other seven members at their fresh values.
    for (const auto& [key, value] : state.items()) full[key] = value;
    const auto& settings = Define::SaveFileSettings::User();
    userdata::SaveFile file(std::make_shared<userdata::PosixFileSystem>(), dataDir / settings.path, settings.password);
    file.WriteString(Define::UserData::MustBeNotRename::JsonKey, nlohmann::json({{"state", full}}).dump());
}

struct SavedValueCase {
    const char* name;
    // Members of the saved state that differ from a fresh player's.
    nlohmann::json saved;
    // The member that is out of range ("" when none is) and the value it reads as.
    const char* field;
    // Compared only when field is non-empty, so the 0 in a sound case asserts nothing.
    int64_t readAs;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as SavedValueCase.
void PrintTo(const SavedValueCase& c, std::ostream* os) {
    *os << c.name << " " << c.saved.dump() << " -> " << testkit::Quoted(c.field) << " " << c.readAs;
}

class SavedValues : public testing::TestWithParam<SavedValueCase> {};

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

}  // namespace

TEST_P(SavedValues, ReadAsTheNearestSoundValueWithOneLineAndAPlayableLevel) {
    const SavedValueCase& c = GetParam();
    // Declared before the chain, so the folder is destroyed after the chain that uses it.
    testkit::TempDir dir;
    WritePlayer(dir.Path(), c.saved);
    chaintest::LevelChain chain(dir.Path(), ShippedDesign());
    chain.Start();
    ASSERT_TRUE(chain.StepUntil([&] { return chain.Playable(); })) << "the level takes the player's drags";

    // What the next launch reads.
    const nlohmann::json player = chain.SavedPlayer();
    const std::string field = c.field;
    if (!field.empty()) {
        EXPECT_EQ(player["state"][field], c.readAs);
        EXPECT_EQ(chain.LogCount("[SAVE_LOAD] " + field + " "), 1) << "one line names the value and what it reads as";
    }
    // Counts the lines for all members together: a second correction in the same save would fail
    // here even though the named member logged its single line.
    EXPECT_EQ(chain.LogCount("[SAVE_LOAD]"), field.empty() ? 0 : 1);

    // The level shown is the player's, with exactly the stages before the saved one complete.
    const int level = player["state"]["gameLevel"];
    // Level and stage come from the saved player after correction, not from the case, so the
    // screen checks below work for each case without extra expected values.
    const int stage = player["state"]["gameStage"];
    const nlohmann::json progress = chain.SnapshotFields("ProgressStone");
    EXPECT_EQ(progress["caption"], "LEVEL " + std::to_string(level + 1));
    // A null has size 0, which would let the loop below pass without comparing a single stone.
    ASSERT_TRUE(progress["complete"].is_array());
    for (int i = 0; i < static_cast<int>(progress["complete"].size()); ++i)
        EXPECT_EQ(progress["complete"][static_cast<size_t>(i)], i < stage) << "stone " << i;
    // The controller's own stage must match too, not just the stones drawn for it.
    EXPECT_EQ(chain.SnapshotFields("BrinvaleController")["stage"], stage);
}

// Values at a limit are paired with values beyond it: 999'999 is kept without a log line, while
// 1'000'000 reads as 999'999 with one. The upper limit of gameStage depends on gameLevel, so 7 in
// level 0 reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Fields, SavedValues,
    testing::Values(SavedValueCase{"sound", {{"gameLevel", 4}, {"gameStage", 1}, {"token", 30}}, "", 0},
                    SavedValueCase{"level -1", {{"gameLevel", -1}}, "gameLevel", 0},
                    SavedValueCase{"level lowest", {{"gameLevel", kInt32Min}}, "gameLevel", 0},
                    SavedValueCase{"level highest", {{"gameLevel", kInt32Max}}, "gameLevel", 999'999},
                    SavedValueCase{"level just past the top", {{"gameLevel", 1'000'000}}, "gameLevel", 999'999},
                    SavedValueCase{"level at the top", {{"gameLevel", 999'999}}, "", 0},
                    SavedValueCase{"stage -1", {{"gameLevel", 2}, {"gameStage", -1}}, "gameStage", 0},
                    SavedValueCase{"stage lowest", {{"gameStage", kInt32Min}}, "gameStage", 0},
                    SavedValueCase{"stage past the level's last", {{"gameLevel", 0}, {"gameStage", 7}}, "gameStage", 1},
                    SavedValueCase{"stage highest", {{"gameLevel", 5}, {"gameStage", kInt32Max}}, "gameStage", 2},
                    SavedValueCase{"rank -1", {{"playerRank", -1}}, "playerRank", 0},
                    SavedValueCase{"rank past the table", {{"playerRank", kInt32Max}}, "playerRank", 5},
                    SavedValueCase{"exp -1", {{"exp", -1}}, "exp", 0},
                    SavedValueCase{"exp highest", {{"exp", kInt64Max}}, "exp", 999'999'999'999},
                    SavedValueCase{"tokens lowest", {{"token", kInt64Min}}, "token", 0},
                    SavedValueCase{"tokens highest", {{"token", kInt64Max}}, "token", 999'999'999'999},
                    SavedValueCase{"tries -1", {{"tryLevelCount", -1}}, "tryLevelCount", 0},
                    SavedValueCase{"tries highest", {{"tryLevelCount", kInt32Max}}, "tryLevelCount", 999'999}));
