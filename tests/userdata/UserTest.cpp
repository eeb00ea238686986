/*
 * Exercises the player's state through the public methods of User, then the rank table behind it.
 * The User tests start from a fresh User, change it, and read the result back through getters,
 * JSON text or captured log lines. Experience becomes a rank once a table is registered, for which
 * two tests share one small table built in code. The last tests parse table text directly or load
 * it through a World's resources, from the game's own assets or from a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/World.h"
#include "tests/testkit/Harness.h"
#include "userdata/PlayerRankConfig.h"
#include "userdata/User.h"

using userdata::PlayerRankConfig;
using userdata::User;

namespace {

// Three ranks without gaps: where one ends the next begins, so 120 experience falls in the second,
// index 1, with bounds 100 and 250.
std::shared_ptr<PlayerRankConfig> SmallTable() {
    return std::make_shared<PlayerRankConfig>(
        std::vector<PlayerRankConfig::Rank>{{"Novice", 0, 100}, {"Adept", 100, 250}, {"Master", 250, 500}});
}

}  // namespace

TEST(User, NewPlayerStartsAtTheFirstStageWithNothing) {
    const User user;
    EXPECT_EQ(user.state.name, "YOU");
    EXPECT_EQ(user.GameLv(), 0);
    EXPECT_EQ(user.GameStage(), 0);
    EXPECT_EQ(user.PlayerRank(), 0);
    EXPECT_EQ(user.Token(), 0);
    EXPECT_EQ(user.Exp(), 0);
    EXPECT_EQ(user.GetLevelTryNum(), 0);
    // Level and stage are stored from 0 but tracked from 1, so the untouched 0 and 0 read as
    // "1-1".
    EXPECT_EQ(user.GetTrackingLevel(), 1);
    EXPECT_EQ(user.GetTrackingLevelString(), "1-1");
}

TEST(User, LevelUpIsAlwaysOneLevelFromTheFirstStage) {
    struct Case {
        int increase;
        int expectedLevel;
        int expectedStage;
    };
    // All cases start at level 4, stage 3. An increase of 10 still gives level 5 and sends the
    // stage back to 0, while 0 or -3 changes neither level nor stage.
    for (const Case c : {Case{0, 4, 3}, Case{-3, 4, 3}, Case{1, 5, 0}, Case{5, 5, 0}, Case{10, 5, 0}}) {
        User user;
        user.SetGameLevel(4);
        user.SetGameStage(3);
        user.GameLevelUp(c.increase);
        EXPECT_EQ(user.GameLv(), c.expectedLevel) << "increase " << c.increase;
        EXPECT_EQ(user.GameStage(), c.expectedStage) << "increase " << c.increase;
    }
}

TEST(User, ReservationsReplaceEachOtherAndResolveOnce) {
    User user;
    // A stage other than 0, so that the 0 expected after resolving proves the level-up reset it.
    user.SetGameStage(2);
    // A later reservation overwrites the earlier one: 30 then 50 yields 50 tokens, not 80, and two
    // level-ups yield one level.
    user.ReserveIncreaseToken(30)
        .ReserveIncreaseToken(50)
        .ReserveIncreaseExp(7)
        .ReserveGameLevelUp()
        .ReserveGameLevelUp();
    user.ResolveReserveValues();
    EXPECT_EQ(user.Token(), 50);
    EXPECT_EQ(user.Exp(), 7);
    EXPECT_EQ(user.GameLv(), 1);
    EXPECT_EQ(user.GameStage(), 0);
    EXPECT_EQ(user.ReservedIncreaseToken(), 0);
    EXPECT_EQ(user.ReservedIncreaseExp(), 0);
    // Resolving must also clear what was reserved. A second call that still found the values would
    // give 100 tokens, 14 experience and level 2.
    user.ResolveReserveValues();
    EXPECT_EQ(user.Token(), 50);
    EXPECT_EQ(user.Exp(), 7);
    EXPECT_EQ(user.GameLv(), 1);
}

TEST(User, SumsStopAtTheLargestValueInsteadOfWrappingAround) {
    User user;
    // A balance may go below zero; sums are held only at the two ends of the 64-bit range.
    user.AddToken(-5);
    EXPECT_EQ(user.Token(), -5);
    user.SetToken(std::numeric_limits<int64_t>::max());
    user.AddToken(1);
    EXPECT_EQ(user.Token(), std::numeric_limits<int64_t>::max());
    user.SetToken(std::numeric_limits<int64_t>::min());
    user.AddToken(-1);
    EXPECT_EQ(user.Token(), std::numeric_limits<int64_t>::min());
    // The tracking level is the stored level plus one, which would overflow here, so it stays at
    // the largest int.
    user.SetGameLevel(std::numeric_limits<int>::max());
    EXPECT_EQ(user.GetTrackingLevel(), std::numeric_limits<int>::max());
}

TEST(User, MigrationStampsThisBuildsVersion) {
    struct Case {
        int64_t stored;
        bool broughtUpToDate;
    };
    // The result is true only for the stored version below the current 0, yet the stamp is written
    // in all three cases: a stored 7 returns false and still becomes 0.
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{7, false}}) {
        User user;
        user.state.migrationVer = c.stored;
        EXPECT_EQ(user.Migration(), c.broughtUpToDate) << "stored " << c.stored;
        EXPECT_EQ(user.MigrationVersion(), 0) << "stored " << c.stored;
    }
}

TEST(User, TrackingStringIsOneBasedLevelDashStage) {
    struct Case {
        int level;
        int stage;
        const char* expected;
    };
    // Both numbers are shifted by one and written without padding: level 99, stage 9 gives
    // "100-10".
    for (const Case c : {Case{0, 2, "1-3"}, Case{11, 0, "12-1"}, Case{99, 9, "100-10"}}) {
        User user;
        user.SetGameLevel(c.level);
        user.SetGameStage(c.stage);
        EXPECT_EQ(user.GetTrackingLevelString(), c.expected);
    }
}

TEST(User, SetGameLevelLogsTheLevel) {
    // Declared before the user it is attached to, so it is destroyed after that user. Capture is
    // switched on before the call whose line is read back.
    engine::Log log;
    log.EnableCapture(true);
    User user;
    user.AttachLog(log).SetGameLevel(3);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "SetLevel:3");
}

TEST(User, WithoutRankTableBoundsAreZeroAndRankStays) {
    User user;
    // The rank is set by hand. With no table to look it up in, resolving 400 experience must
    // neither recompute it nor reset it to 0.
    user.SetUserRank(2).ReserveIncreaseExp(400);
    user.ResolveReserveValues();
    EXPECT_EQ(user.PlayerRank(), 2);
    EXPECT_EQ(user.ExpMin(), 0);
    EXPECT_EQ(user.ExpMax(), 0);
    EXPECT_EQ(user.PlayerRankName(), "");
}

TEST(User, RankFollowsExperienceThroughTheTable) {
    User user;
    user.RegisterPlayerRankConfig(SmallTable());
    user.ReserveIncreaseExp(120);
    user.ResolveReserveValues();
    EXPECT_EQ(user.PlayerRank(), 1);
    EXPECT_EQ(user.ExpMin(), 100);
    EXPECT_EQ(user.ExpMax(), 250);
    EXPECT_EQ(user.PlayerRankName(), "Adept");
}

TEST(User, JsonHoldsTheStateAloneInDeclarationOrder) {
    User user;
    // Pending reservations and the registered table are working data, so neither may show up in
    // the text, and token and exp still read 0.
    user.ReserveIncreaseToken(9).ReserveIncreaseExp(9).ReserveGameLevelUp();
    user.RegisterPlayerRankConfig(SmallTable());
    EXPECT_EQ(user.ToJson(), R"({"state":{"name":"YOU","token":0,"gameLevel":0,"gameStage":0,"playerRank":0,"exp":0,)"
                             R"("migrationVer":0,"tryLevelCount":0}})");
    // Aggregate initialization fills the members in declaration order. The numbers all differ, so
    // two swapped members would show in the text; the quote in the name must come out escaped, the
    // slash as it is.
    user.state = {"A/\"B", -1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(user.ToJson(),
              R"({"state":{"name":"A/\"B","token":-1,"gameLevel":2,"gameStage":3,"playerRank":4,"exp":5,)"
              R"("migrationVer":6,"tryLevelCount":7}})");
}

TEST(User, JsonReadKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
    User user;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a reader going through double
    // would return a number ending in 992.
    ASSERT_TRUE(user.FromJson(R"({"state":{"token":9007199254740993,"gameStage":4,"hat":"red"},"extra":[1]})"));
    EXPECT_EQ(user.state.name, "YOU");
    EXPECT_EQ(user.Token(), 9007199254740993);
    EXPECT_EQ(user.GameStage(), 4);
    EXPECT_EQ(user.GameLv(), 0);
}

TEST(User, JsonThatDoesNotFitLeavesThePlayerUntouched) {
    // Broken syntax, trailing text, wrong types, invalid UTF-8 and numbers out of range:
    // 2147483648 is one more than an int holds. Where a valid token of 1 comes before the fault, a
    // reader that assigned members as it went would leave 1 instead of 42.
    for (const char* text : {
             "",
             "{",
             R"({"state":{"token":1}} x)",
             R"([{"state":{}}])",
             R"({"state":[]})",
             R"({"state":null})",
             R"({"state":{"name":5}})",
             R"({"state":{"token":"7"}})",
             R"({"state":{"token":1.5}})",
             R"({"state":{"token":1,"gameLevel":2147483648}})",
             R"({"state":{"token":1,"tryLevelCount":true}})",
             R"({"state":{"exp":18446744073709551615}})",
             "{\"state\":{\"name\":\"\xC3\x28\"}}",
         }) {
        User user;
        user.SetToken(42);
        EXPECT_FALSE(user.FromJson(text)) << text;
        EXPECT_EQ(user.Token(), 42) << text;
        EXPECT_EQ(user.GameLv(), 0) << text;
    }
}

TEST(PlayerRankConfig, DefaultTableAssetRanksByExperience) {
    engine::World world(engine::WorldOptions{.assetRoot = testkit::SourceDir() / "content" / "assets"});
    testkit::ErrorWatch errors(world.GetLog());
    const auto table = world.GetResources().Load<PlayerRankConfig>(PlayerRankConfig::ResourcePath);
    ASSERT_NE(table, nullptr);
    // Stops the test here if the table is too short, since ranks[1] is read below.
    ASSERT_GE(table->Ranks().size(), 3u);
    const auto& ranks = table->Ranks();
    EXPECT_EQ(table->GetPlayerRank(-10), 0);
    // A rank's lower bound belongs to it: one point less is still rank 0. Experience under the
    // first rank or over the last one gets the nearest rank, not an error.
    EXPECT_EQ(table->GetPlayerRank(ranks[1].expMin - 1), 0);
    EXPECT_EQ(table->GetPlayerRank(ranks[1].expMin), 1);
    EXPECT_EQ(table->GetPlayerRank(std::numeric_limits<int64_t>::max()), static_cast<int>(ranks.size() - 1));
    EXPECT_EQ(table->GetExpConfigValue(1), ranks[1].expMin);
    EXPECT_EQ(table->GetExpMaxConfigValue(1), ranks[1].expMax);
    EXPECT_FALSE(table->GetPlayerRankName(0).empty());
    // The indexes just off either end get 0 or an empty name.
    for (int outside : {-1, static_cast<int>(ranks.size())}) {
        EXPECT_EQ(table->GetExpConfigValue(outside), 0);
        EXPECT_EQ(table->GetExpMaxConfigValue(outside), 0);
        EXPECT_EQ(table->GetPlayerRankName(outside), "");
    }
}

TEST(PlayerRankConfig, MalformedTableIsRejectedWithItsReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Syntax faults are located by line and column, faults of content by JSON path. In the second
    // case 42 characters precede 1e400, hence column 43. Equal bounds of 5 make an empty rank, and
    // a rank starting at 9 overlaps one ending at 10.
    for (const Case c : {
             Case{"{", "line 1, column 2: "},
             Case{R"({"ranks":[{"name":"A","expMin":0,"expMax":1e400}]})", "line 1, column 43: number overflow"},
             Case{R"({"ranks":[]})", "/ranks: expected a non-empty array"},
             Case{R"({"ranks":[{"name":"A","expMin":0}]})", "/ranks/0/expMax: expected a 64-bit integer"},
             Case{R"({"ranks":[{"name":"A","expMin":0,"expMax":18446744073709551615}]})", "/ranks/0/expMax"},
             Case{R"({"ranks":[{"name":"A","expMin":5,"expMax":5}]})", "/ranks/0/expMax: must be above"},
             Case{R"({"ranks":[{"name":"A","expMin":0,"expMax":10},{"name":"B","expMin":9,"expMax":20}]})",
                  "/ranks/1/expMin: starts below"},
         }) {
        try {
            PlayerRankConfig::Parse(c.json);
            // Reached only when Parse returns. An exception of another type passes the handler
            // below and fails the test as well.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(PlayerRankConfig, MalformedAssetLoadsAsNullAndIsLogged) {
    testkit::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "UserData");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the load reads it. Its folder has to exist first, as a stream does not create one.
    std::ofstream(assets.Path() / "UserData" / "PlayerRankConfig.json") << R"({"ranks":"none"})";
    engine::World world(engine::WorldOptions{.assetRoot = assets.Path()});
    testkit::ErrorWatch errors(world.GetLog());
    // Announced before the load that logs it. The caller sees a null pointer, not an exception.
    errors.Expect("PlayerRankConfig.json) is not a valid rank table at /ranks: ");
    EXPECT_EQ(world.GetResources().Load<PlayerRankConfig>(PlayerRankConfig::ResourcePath), nullptr);
    EXPECT_EQ(world.GetResources().AssetErrors().size(), 1u) << "the game can show it";
}
