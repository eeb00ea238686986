/*
 * Works out the stars first, since both coins and experience depend on them.
 */
#include "rewards/RewardRule.h"

#include <algorithm>

namespace rewards {

// Adding 3 before dividing rounds up: par 9 gives 12 / 4 = 3, while par 4 gives 1, raised to 2.
int RewardRule::TwoStarMargin(int par) { return std::max(2, (std::max(par, 0) + 3) / 4); }

int RewardRule::Stars(const LevelPlay& play) {
    const int par = play.par > 0 ? play.par : play.drags;
    int stars = 1;
    if (play.drags <= par)
        stars = kMaxStars;
    else if (play.drags <= par + TwoStarMargin(par))
        stars = 2;
    // At par 10, 13 drags earn 2 stars, and one retry leaves 1.
    return std::max(1, stars - std::max(play.retries, 0));
}

LevelReward RewardRule::For(const LevelPlay& play) {
    LevelReward reward;
    reward.stars = Stars(play);
    const int64_t par = play.par > 0 ? play.par : std::max(play.drags, 0);
    reward.coins = kCoinsPerStage * std::max(play.stages, 0) + kCoinsPerStar * reward.stars;
    reward.exp = kExpPerParDrag * par + kExpPerStar * reward.stars;
    return reward;
}

}  // namespace rewards
