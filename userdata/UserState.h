#pragma once
#include <cstdint>
#include <string>

namespace userdata {

// The persisted record of the player. Every field is stored, in this order.
struct UserState {
    // The layout version this build writes; a class constant, not stored.
    static constexpr int64_t MigrationVer = 0;

    std::string name = "YOU";
    int64_t token = 0;
    int32_t gameLevel = 0;
    int32_t gameStage = 0;
    int32_t playerRank = 0;
    int64_t exp = 0;
    int64_t migrationVer = 0;
    int32_t tryLevelCount = 0;
};

}  // namespace userdata
