/*
 * Compares the shipped table of fewest drags per stage with one the solver works out from the same
 * level design and item data. Small hand-made tables then cover summing and lookups outside the
 * table, and malformed texts have to be refused with the place of the error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/ItemConfig.h"
#include "config/JsonFormatError.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "rewards/LevelPar.h"
#include "tests/testkit/Printing.h"

namespace {

std::string ShippedText(const std::string& relative) {
    // A file that cannot be opened gives an empty text here, so the failure shows up later, when
    // the text is parsed.
    std::ifstream in(content::ShippedAssetRoot() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelPar, TheShippedParIsTheSolversFewestDragsForEveryShippedStage) {
    const LevelDesignData design = LevelDesignData::FromText(ShippedText("LvData/LevelConfig.json"));
    const ItemConfig items = ItemConfig::FromText(ShippedText("InGame/ItemConfig.json"));
    const rewards::LevelPar shipped = rewards::LevelPar::FromText(ShippedText("LvData/LevelPar.json"));
    const rewards::LevelPar solved = rewards::LevelPar::FromDesign(design, items);
    // Checked first, so a table with a missing or extra level stops the test before the loop asks
    // for each level.
    ASSERT_EQ(shipped.LevelCount(), design.GetLvLength());
    EXPECT_EQ(shipped.ToJson(), solved.ToJson()) << "rebuild it with brinvale-levels par";
    for (int lv = 0; lv < design.GetLvLength(); ++lv) {
        EXPECT_GT(shipped.ParFrom(lv, 0), 0) << "level " << lv;
        for (int s = 0; s < design.GetStageLength(lv); ++s) EXPECT_GT(shipped.StagePar(lv, s), 0);
    }
}

TEST(LevelPar, ParFromAStageAddsUpTheStagesLeftAndUnknownPlacesAnswerZero) {
    const rewards::LevelPar par({{2, 3, 4}, {5, 0}});
    // 2 + 3 + 4 = 9 from the first stage. From stage 2 just the last 4 is left.
    EXPECT_EQ(par.ParFrom(0, 0), 9);
    EXPECT_EQ(par.ParFrom(0, 2), 4);
    EXPECT_EQ(par.ParFrom(1, 0), 0);  // a stage without a win leaves the level's par unknown
    EXPECT_EQ(par.StagePar(7, 0), 0);
    EXPECT_EQ(par.StagePar(0, -1), 0);
    EXPECT_EQ(par.ParFrom(-1, 0), 0);
}

struct MalformedCase {
    const char* text;
    const char* location;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << testkit::Quoted(c.text); }

class MalformedPar : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPar, IsRefusedNamingWhere) {
    try {
        rewards::LevelPar::FromText(GetParam().text);
        FAIL() << "accepted";
    } catch (const config::JsonFormatError& e) {
        // The expected place may be part of a longer location. Syntax errors, as in the last case,
        // are located by line instead of by a path into the JSON.
        EXPECT_NE(e.Location().find(GetParam().location), std::string::npos) << e.Location();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedPar,
                         testing::Values(MalformedCase{R"({"levels": [[1, -2]]})", "/levels/0/1"},
                                         MalformedCase{R"({"levels": [3]})", "/levels/0"},
                                         MalformedCase{R"({"levels": [[1.5]]})", "/levels/0/0"},
                                         MalformedCase{R"({"levels": [], "extra": 1})", "/extra"},
                                         MalformedCase{"[1", "line 1"}));

}  // namespace
