#pragma once
// What a won level is worth. A level is judged by its drags against its par, the fewest drags the level solver
// needs for the stages played (a move into an empty cell counts as a drag, a drop that goes back does not):
//   stars:  3 at par or under, 2 within the margin above it (par / 4 rounded up, at least 2), 1 otherwise; every
//           retry of the level costs one star, never going below 1;
//   coins:  5 per stage played + 5 per star;
//   exp:    2 per drag of par + 10 per star.
// A level whose par is unknown (no par data) is judged as played at par.
#include <cstdint>

namespace rewards {

struct LevelPlay {
    int stages = 0;   // stages played in this attempt
    int par = 0;      // the solver's fewest drags over those stages; 0 when unknown
    int drags = 0;    // drags that landed: merges, moves into empty cells and rescues
    int retries = 0;  // how often the level was played again before this win
};

struct LevelReward {
    int stars = 0;
    int64_t coins = 0;
    int64_t exp = 0;
    bool operator==(const LevelReward&) const = default;
};

class RewardRule {
public:
    static constexpr int kMaxStars = 3;
    static constexpr int64_t kCoinsPerStage = 5;
    static constexpr int64_t kCoinsPerStar = 5;
    static constexpr int64_t kExpPerParDrag = 2;
    static constexpr int64_t kExpPerStar = 10;

    // How many drags above par still earn two stars.
    static int TwoStarMargin(int par);
    static int Stars(const LevelPlay& play);
    static LevelReward For(const LevelPlay& play);
};

}  // namespace rewards
