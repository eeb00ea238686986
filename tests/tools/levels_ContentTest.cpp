/*
 * Checks the levels that ship with the game, from two sides. The first tests run the level tool on
 * the level folders and on the committed asset; the others load that asset and the item
 * configuration through a real engine world and inspect the design. Whether a stage can be won is
 * worked out here by counting items, without searching through moves or relying on the tool's own
 * solver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "engine/World.h"
#include "tests/testkit/Harness.h"
#include "tests/tools/levels_ToolRun.h"

namespace {

namespace fs = std::filesystem;

// The game's levels as they ship: the committed asset is what the level folders build, and it passes the check.
TEST(ShippedLevels, AssetIsBuiltFromTheLevelFolders) {
    ASSERT_FALSE(levelstest::ToolPath().empty()) << "brinvale-levels is not built (build the brinvale-levels target)";
    testkit::TempDir dir;
    const auto built = levelstest::RunTool({"build", (testkit::SourceDir() / "content/levels").string(), "-o",
                                            (dir.Path() / "LevelConfig.json").string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // The comparison is byte for byte, so a change in formatting or key order fails it just as a
    // changed level does.
    EXPECT_EQ(levelstest::ReadBytes(dir.Path() / "LevelConfig.json"),
              levelstest::ReadBytes(testkit::SourceDir() / "content/assets/LvData/LevelConfig.json"))
        << "rebuild it: brinvale-levels build content/levels -o content/assets/LvData/LevelConfig.json";
}

TEST(ShippedLevels, PassTheDesignersCheck) {
    ASSERT_FALSE(levelstest::ToolPath().empty());
    const auto checked =
        levelstest::RunTool({"check", (testkit::SourceDir() / "content/assets/LvData/LevelConfig.json").string()});
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
}

// Loads the level design and the item configuration through the world's resources, from the asset
// folder in the source tree. The harness is declared before the two pointers, so they are released
// before the world is destroyed.
class ShippedDesign : public testing::Test {
protected:
    void SetUp() override {
        design = _harness.World().GetResources().Load<LevelDesignData>("LvData/LevelConfig");
        items = _harness.World().GetResources().Load<ItemConfig>("InGame/ItemConfig");
        ASSERT_TRUE(design && items);
        ASSERT_TRUE(_harness.Log().Lines().empty()) << _harness.Log().Lines()[0].text;
        ASSERT_GE(design->GetLvLength(), 4);
    }
    testkit::Harness _harness{engine::WorldOptions{.assetRoot = testkit::SourceDir() / "content/assets"}};
    std::shared_ptr<LevelDesignData> design;
    std::shared_ptr<ItemConfig> items;
};

// The lessons: stage 1 asks for the one item in the centre cell; stage 2 for the merge of the centre item with
// the item beside it.
TEST_F(ShippedDesign, FirstLevelIsTheTwoStageLesson) {
    ASSERT_EQ(design->GetStageLength(0), 2);
    for (int stage = 0; stage < 2; ++stage) EXPECT_EQ(design->GetStageSize(0, stage), glm::ivec2(3, 3));
    // Collects the coordinates of the occupied cells, so that one comparison proves both that the
    // centre holds an item and that the other eight cells are empty.
    std::vector<glm::ivec2> cells;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (design->GetItemData(items.get(), 0, 0, x, y).itemData) cells.push_back({x, y});
    EXPECT_EQ(cells, std::vector<glm::ivec2>{glm::ivec2(1, 1)});
    const auto centre = design->GetItemData(items.get(), 0, 0, 1, 1);
    const auto first = design->GetRescueItems(items.get(), 0, 0);
    ASSERT_TRUE(first && first->size() == 1);
    // The target equals the centre item in type and grade, so the first stage needs no merge.
    EXPECT_EQ((*first)[0].itemType, centre.itemType);
    EXPECT_EQ((*first)[0].grade, centre.grade);

    const auto left = design->GetItemData(items.get(), 0, 1, 0, 1);
    const auto middle = design->GetItemData(items.get(), 0, 1, 1, 1);
    const auto second = design->GetRescueItems(items.get(), 0, 1);
    ASSERT_TRUE(left.itemData && middle.itemData && second && second->size() == 1);
    EXPECT_EQ(left.itemType, middle.itemType);
    EXPECT_EQ(left.grade, middle.grade);
    EXPECT_EQ((*second)[0].itemType, middle.itemType);
    // Two equal items merge into one a grade higher, so the target has to be exactly one grade
    // above the pair.
    EXPECT_EQ((*second)[0].grade, middle.grade + 1);
}

// Merging only goes up one grade from two equal items, so a stage can be won when, walking up from the lowest
// grade, every grade has what its targets ask for and the rest pairs up into the next grade.
bool CanBeWon(const LevelDesignData& design, const ItemConfig& items, int lv, int stage, std::string& why) {
    std::map<eMergeItemType, std::vector<int>> have;
    std::map<eMergeItemType, std::vector<int>> want;
    const glm::ivec2 size = design.GetStageSize(lv, stage);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const auto cell = design.GetItemData(&items, lv, stage, x, y);
            if (!cell.itemData) continue;
            // One slot for each grade of the type. The checked access on the next line then throws
            // for a grade outside the configuration instead of writing past the vector.
            have[cell.itemType].resize(cell.itemData->gradeData.size());
            have[cell.itemType].at(cell.grade)++;
        }
    }
    const auto targets = design.GetRescueItems(&items, lv, stage);
    for (const auto& target : *targets) {
        const auto data = items.GetDataFromItemType(target.itemType);
        // From failedMinGrade upwards an item of a failing type cannot be rescued, so such a
        // target loses the stage however many items there are. Lower grades of the same type are
        // counted as usual.
        if (data->isFailedItem && target.grade >= data->failedMinGrade) {
            why = "a target asks for a failing item";
            return false;
        }
        want[target.itemType].resize(data->gradeData.size());
        want[target.itemType].at(static_cast<size_t>(target.grade))++;
    }
    for (auto& [type, counts] : want) {
        std::vector<int>& supply = have[type];
        // A type that is wanted but absent from the grid gets an empty vector from the map;
        // resizing fills it with zeros, so the shortage is found by the loop below.
        supply.resize(counts.size());
        int carried = 0;
        for (size_t g = 0; g < counts.size(); ++g) {
            const int available = supply[g] + carried;
            if (available < counts[g]) {
                why = std::string(config::MergeItemTypeName(type)) + " grade " + std::to_string(g + 1) +
                      " cannot be made";
                return false;
            }
            // Targets at this grade are served before anything moves up, and an odd item is left
            // over: 5 available with 2 wanted carries (5 - 2) / 2 = 1. The carry out of the top
            // grade is dropped when the loop ends.
            carried = (available - counts[g]) / 2;
        }
    }
    return true;
}

TEST_F(ShippedDesign, EveryStageCanBeWonAndTheGridsGrow) {
    int previousCells = 0;
    for (int lv = 0; lv < design->GetLvLength(); ++lv) {
        // A level is measured by its largest stage, so a small opening stage does not count
        // against it. Equal sizes pass: levels of 9, 9 and 16 cells are accepted, while 16
        // followed by 9 is not.
        int largest = 0;
        for (int stage = 0; stage < design->GetStageLength(lv); ++stage) {
            std::string why;
            EXPECT_TRUE(CanBeWon(*design, *items, lv, stage, why))
                << "level " << lv + 1 << " stage " << stage + 1 << ": " << why;
            const glm::ivec2 size = design->GetStageSize(lv, stage);
            largest = std::max(largest, size.x * size.y);
        }
        EXPECT_GE(largest, previousCells) << "level " << lv + 1 << " is smaller than the one before";
        previousCells = largest;
    }
}

}  // namespace
