/*
 * Plays the first level in the running game and follows its reward from the drag counter through
 * the success panel to the save file, the analytics events and the title scene. Expected amounts
 * come from RewardRule and the loaded LevelPar, so these tests check that the game feeds the rule
 * the right facts and passes its answer on. The order matters: the panel is read before the next
 * button is pressed, and the save after the next level has opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/Audio.h"
#include "engine/UI.h"
#include "flow/TitleSceneBehaviour.h"
#include "rewards/LevelPar.h"
#include "rewards/RewardRule.h"
#include "tests/rewards/ShippedGame.h"
#include "ui/LevelRewardView.h"
#include "userdata/PlayerRankConfig.h"

namespace {

using rewardtest::Player;
using rewardtest::ShippedGame;

// The par of the whole first level, summed from its first stage and read from the same resources
// the running game loads.
int LessonPar(ShippedGame& g) {
    return g.w().GetResources().Load<rewards::LevelPar>(rewards::LevelPar::ResourcePath)->ParFrom(0, 0);
}

// The first drag of the stage in view goes to an empty cell and back: two drags that change nothing.
void WasteTwoDrags(ShippedGame& g) {
    // Both drags land, so the counter rises by two, while the grid ends as it began. That keeps
    // the solver's solution valid, since it is worked out for the stage as it opens.
    const glm::ivec2 from = g.Solution().front().from;
    const glm::ivec2 empty = g.EmptyCell();
    g.Drag(g.Cell(from.x, from.y), g.Cell(empty.x, empty.y));
    g.Drag(g.Cell(empty.x, empty.y), g.Cell(from.x, from.y));
}

// The assertions here return from this helper and not from the calling test, which goes on and
// fails at its own waits.
void RetryFromThePauseMenu(ShippedGame& g) {
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    const engine::Ref<ingame::BrinvaleController> before = g.Level();
    g.Press("PauseButton");
    g.h().Step(2);
    g.Press("RetryButton");
    // The reference turns false when the old controller is destroyed. Without that condition the
    // wait could end on the old level, before the retry has replaced it.
    ASSERT_TRUE(g.StepUntil([&] { return !before && g.Playable(); }));
}

TEST(LevelReward, TheCounterShowsLandedDragsAgainstParAndADropThatGoesBackIsNotCounted) {
    ShippedGame g;
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    const int par = LessonPar(g);
    ASSERT_GT(par, 0);
    const engine::Text* counter = g.w().Find("DragsText")->GetComponent<engine::Text>();
    EXPECT_EQ(counter->text, "0 / " + std::to_string(par));
    // A press and release on the item where it lies lands nowhere new.
    const glm::ivec2 from = g.Solution().front().from;
    // Dropping an item on its own cell must leave the counter at 0, so the two drags that follow
    // bring it to exactly 2.
    g.Drag(g.Cell(from.x, from.y), g.Cell(from.x, from.y));
    EXPECT_EQ(g.SnapshotFields("LevelRewardBehaviour")["drags"], 0);
    WasteTwoDrags(g);
    EXPECT_EQ(counter->text, "2 / " + std::to_string(par));
    EXPECT_EQ(g.SnapshotFields("LevelRewardBehaviour")["drags"], 2);
}

struct StarCase {
    const char* name;
    int wastedPairs;  // pairs of drags to an empty cell and back before the solver's win
    int retries;      // pause-menu retries before the winning attempt
};

void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.name << " (wasted drags " << 2 * c.wastedPairs << ", retries " << c.retries << ")";
}

// Each case plays the whole lesson through, with the wasted drags made in the attempt that wins.
class StarsOfTheLesson : public testing::TestWithParam<StarCase> {};

TEST_P(StarsOfTheLesson, FollowTheDragsAgainstParAndTheRetriesAndPayBySoIntoTheSave) {
    const StarCase& c = GetParam();
    ShippedGame g;
    // Retries come first, so the wasted drags and the solution fall into one attempt. The count
    // expected below is that of the last attempt.
    for (int i = 0; i < c.retries; ++i) RetryFromThePauseMenu(g);
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    const int par = LessonPar(g);
    for (int i = 0; i < c.wastedPairs; ++i) WasteTwoDrags(g);
    ASSERT_TRUE(g.WinLevel());
    const int stages = 2;
    // With two wasted pairs the play is par + 4 drags. The stage count is the lesson's own and has
    // to change if the lesson gains or loses a stage.
    const rewards::LevelReward expected = rewards::RewardRule::For({stages, par, par + 2 * c.wastedPairs, c.retries});

    const nlohmann::json score = g.SnapshotFields("LevelRewardBehaviour");
    EXPECT_EQ(score["drags"], par + 2 * c.wastedPairs);
    EXPECT_EQ(score["reward"]["stars"], expected.stars);
    const nlohmann::json view = g.SnapshotFields("LevelRewardView");
    EXPECT_EQ(view["stars"], expected.stars);
    EXPECT_EQ(view["par"], par);
    // The panel counts the coins up from the player's 0 to the reward.
    ASSERT_TRUE(g.StepUntil([&] { return g.SuccessNextReady(); }));
    // The button can be ready while the numbers are still running, so one more second lets them
    // reach their end. A new player starts at 0, so the total shown equals the reward.
    g.h().StepSeconds(1.0);
    EXPECT_EQ(g.SnapshotFields("SuccessResultUI")["userCoin"], expected.coins);
    EXPECT_EQ(g.SnapshotFields("SuccessResultUI")["followerCount"], static_cast<double>(expected.exp));

    g.Press("NextButton");
    // Level() is null while no level is loaded, so it is tested before it is used. Waiting for the
    // next level also gives the game time to write the save read below.
    ASSERT_TRUE(g.StepUntil([&] { return g.Level() && g.Level()->LoopedLevel() == 1 && g.Playable(); }));
    const nlohmann::json saved = g.SavedPlayer();
    EXPECT_EQ(saved["token"], expected.coins);
    EXPECT_EQ(saved["exp"], expected.exp);
    EXPECT_EQ(saved["gameLevel"], 1);
    const auto rewarded = g.AnalyticsEvents("LevelCompleted");
    // Exactly one event, so neither a retry nor the success panel reports a second completion. The
    // assertion also guards the indexing that follows.
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0]["stars"], expected.stars);
    EXPECT_EQ(rewarded[0]["coins"], expected.coins);
    EXPECT_EQ(rewarded[0]["exp"], expected.exp);
    EXPECT_EQ(rewarded[0]["drags"], par + 2 * c.wastedPairs);
    EXPECT_EQ(rewarded[0]["par"], par);
    // Attempts count from 1, so three retries make the winning attempt number 4.
    EXPECT_EQ(rewarded[0]["attempt"], c.retries + 1);
}

// One wasted pair is 2 drags over par, which is within the margin because the margin is at least
// 2. Two pairs are 4 over, which is past it while the lesson's par is at most 12, as 12 / 4 = 3.
INSTANTIATE_TEST_SUITE_P(Play, StarsOfTheLesson,
                         testing::Values(StarCase{"AtPar", 0, 0}, StarCase{"WithinTheMargin", 1, 0},
                                         StarCase{"PastTheMargin", 2, 0}, StarCase{"AtParAfterARetry", 0, 1},
                                         StarCase{"AtParAfterThreeRetries", 0, 3}),
                         [](const testing::TestParamInfo<StarCase>& param) { return std::string(param.param.name); });

struct RankCase {
    const char* name;
    int64_t belowBoundary;  // how far under the next rank's first experience the player starts, before the reward
    bool ranksUp;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name << " (" << c.belowBoundary << " short)"; }

class RankAtTheBoundary : public testing::TestWithParam<RankCase> {};

TEST_P(RankAtTheBoundary, RanksUpExactlyWhenTheRewardReachesTheNextRankAndTheTitleShowsIt) {
    const RankCase& c = GetParam();
    // What the lesson won at par pays.
    rewards::LevelReward lesson;
    // Declared outside the block because the shared pointer keeps the table alive after the probe
    // game is gone.
    std::shared_ptr<userdata::PlayerRankConfig> table;
    {
        ShippedGame probe;
        table = probe.w().GetResources().Load<userdata::PlayerRankConfig>(userdata::PlayerRankConfig::ResourcePath);
        ASSERT_TRUE(probe.StepUntil([&] { return probe.Playable(); }));
        // Par is passed as the drags as well, with no retries, which matches what WinLevel plays
        // below.
        lesson = rewards::RewardRule::For({2, LessonPar(probe), LessonPar(probe), 0});
    }
    ASSERT_TRUE(table);
    const userdata::PlayerRankConfig& ranks = *table;
    const int64_t boundary = ranks.GetExpConfigValue(1);
    const int64_t lessonExp = lesson.exp;
    // If the next rank began at 100 and the lesson paid 36, the player would start at 64 and end
    // on 100, or start at 63 and end on 99, one short. The boundary has to lie far enough above
    // the lesson's pay to keep this from going negative.
    const int64_t start = boundary - lessonExp - c.belowBoundary;
    // Starting with 40 coins shows at the end that the reward is added to the balance and does not
    // replace it.
    ShippedGame g(Player({{"exp", start}, {"token", 40}}));
    ASSERT_TRUE(g.StepUntil([&] { return g.Playable(); }));
    ASSERT_TRUE(g.WinLevel());
    ASSERT_TRUE(g.StepUntil([&] { return g.SuccessNextReady(); }));
    g.h().StepSeconds(1.0);
    const nlohmann::json shown = g.SnapshotFields("LevelRewardView");
    EXPECT_EQ(shown["rankUp"], c.ranksUp);
    EXPECT_EQ(shown["rank"], ranks.GetPlayerRankName(c.ranksUp ? 1 : 0));
    const auto* view = g.Level()->successResultUI->GetComponent<ui::LevelRewardView>();
    ASSERT_TRUE(view && view->rankUpBadge);
    EXPECT_EQ(view->rankUpBadge->ActiveSelf(), c.ranksUp);
    const auto& played = g.w().System<engine::AudioOutput>().Played();
    // The list covers the game from its start, so the case that falls short also proves that the
    // call was never played.
    EXPECT_EQ(
        std::count_if(played.begin(), played.end(), [](const engine::PlayedSound& p) { return p.clip == "RankUp"; }),
        c.ranksUp ? 1 : 0)
        << "the rank-up moment has its own call";

    g.Press("NextButton");
    ASSERT_TRUE(g.StepUntil([&] { return g.Level() && g.Level()->LoopedLevel() == 1 && g.Playable(); }));
    EXPECT_EQ(g.SavedPlayer()["playerRank"], c.ranksUp ? 1 : 0);
    g.Press("PauseButton");
    g.h().Step(2);
    g.Press("HomeButton");
    flow::TitleSceneBehaviour* title = nullptr;
    // The lambda stores what it finds, so the pointer is set when the wait succeeds. It stays null
    // while the title scene is not there yet.
    ASSERT_TRUE(g.StepUntil([&] { return (title = g.w().FindObjectOfType<flow::TitleSceneBehaviour>()) != nullptr; }));
    // Gives the title half a second of frames to fill in its texts before they are read.
    g.h().Step(30);
    EXPECT_EQ(title->GetRankNameText()->text, ranks.GetPlayerRankName(c.ranksUp ? 1 : 0));
    EXPECT_EQ(title->GetExpText()->text, std::to_string(start + lessonExp));
    EXPECT_EQ(title->GetTokenText()->text, std::to_string(40 + lesson.coins));
}

INSTANTIATE_TEST_SUITE_P(Ranks, RankAtTheBoundary,
                         testing::Values(RankCase{"ExactlyReached", 0, true}, RankCase{"OneShort", 1, false}),
                         [](const testing::TestParamInfo<RankCase>& param) { return std::string(param.param.name); });

}  // namespace
