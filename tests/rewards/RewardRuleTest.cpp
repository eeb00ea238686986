/*
 * Checks the reward rule by itself, without starting the game. A table of plays fixes the stars,
 * coins and experience around the points where a star is lost, and a sweep over stages and drags
 * then checks that playing better or longer does not lower the pay.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "rewards/RewardRule.h"
#include "tests/testkit/Printing.h"

namespace {

using rewards::LevelPlay;
using rewards::LevelReward;
using rewards::RewardRule;

struct RuleCase {
    const char* name;
    LevelPlay play;
    LevelReward reward;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name << " (stages " << c.play.stages << ", par " << c.play.par << ", drags " << c.play.drags
        << ", retries " << c.play.retries << ")";
}

class RewardRuleCases : public testing::TestWithParam<RuleCase> {};

TEST_P(RewardRuleCases, PaysStarsCoinsAndExperience) {
    const RuleCase& c = GetParam();
    // Compares all three amounts at once. Two stages at par 3 with three stars give 5 * 2 + 5 * 3
    // = 25 coins and 2 * 3 + 10 * 3 = 36 experience. With par unknown, 7 drags stand in for it: 2
    // * 7 + 30 = 44.
    EXPECT_EQ(RewardRule::For(c.play), c.reward);
}

// coins = 5 per stage + 5 per star; exp = 2 per drag of par + 10 per star; margin = max(2, ceil(par / 4)).
INSTANTIATE_TEST_SUITE_P(Rule, RewardRuleCases,
                         testing::Values(RuleCase{"at par", {2, 3, 3, 0}, {3, 25, 36}},
                                         RuleCase{"under par", {2, 3, 2, 0}, {3, 25, 36}},
                                         RuleCase{"one past par", {2, 3, 4, 0}, {2, 20, 26}},
                                         RuleCase{"at the margin's end", {2, 3, 5, 0}, {2, 20, 26}},
                                         RuleCase{"past the margin", {2, 3, 6, 0}, {1, 15, 16}},
                                         RuleCase{"a long level's wider margin", {5, 20, 25, 0}, {2, 35, 60}},
                                         RuleCase{"a long level past its margin", {5, 20, 26, 0}, {1, 30, 50}},
                                         RuleCase{"a retry costs a star", {2, 3, 3, 1}, {2, 20, 26}},
                                         RuleCase{"never below one star", {2, 3, 9, 4}, {1, 15, 16}},
                                         RuleCase{"unknown par counts as played at par", {1, 0, 7, 0}, {3, 20, 44}}),
                         [](const testing::TestParamInfo<RuleCase>& param) {
                             std::string name;
                             // Test names may hold letters, digits and underscores, so "at par"
                             // becomes "at_par". The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (const char* p = param.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(RewardRule, MoreStagesAndMoreStarsNeverPayLess) {
    for (int stages = 1; stages <= 5; ++stages)
        for (int drags = 1; drags <= 40; ++drags) {
            // At par 10 the margin is 3, so the sweep passes through three stars up to 10 drags,
            // two up to 13 and one from 14 on.
            const LevelReward now = RewardRule::For({stages, 10, drags, 0});
            const LevelReward longer = RewardRule::For({stages + 1, 10, drags, 0});
            // At the first step this asks for a play with 0 drags, which has to be paid as well.
            const LevelReward better = RewardRule::For({stages, 10, drags - 1, 0});
            // Strictly more, since an extra stage adds coins while the stars stay the same. One
            // drag fewer often changes nothing, so the checks below allow equality.
            EXPECT_GT(longer.coins, now.coins);
            EXPECT_GE(better.coins, now.coins);
            EXPECT_GE(better.exp, now.exp);
            EXPECT_GE(now.stars, 1);
        }
}

}  // namespace
