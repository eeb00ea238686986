#pragma once
#include <cstdint>
#include <string>

#include "userdata/IMigration.h"

namespace userdata {

// The player's data as the rest of the game sees it. Levels and stages are 0-based.
class IUserData : public IMigration {
public:
    virtual int GameLv() const = 0;
    virtual int GameStage() const = 0;
    virtual int PlayerRank() const = 0;
    virtual int64_t Token() const = 0;
    virtual int64_t Exp() const = 0;
    virtual int64_t ExpMin() const = 0;
    virtual int64_t ExpMax() const = 0;
    virtual std::string PlayerRankName() const = 0;

    virtual void GameLevelUp(int increase) = 0;
    virtual void AddToken(int64_t addCount) = 0;
    virtual void AddExp(int64_t addCount) = 0;
    virtual void SetGameLevel(int level) = 0;
    virtual void SetGameStage(int stage) = 0;
    virtual void SetToken(int64_t token) = 0;
    virtual void PlayerRankSyncExp() = 0;

    virtual IUserData& ReserveGameLevelUp() = 0;
    virtual IUserData& ReserveIncreaseToken(int64_t increase) = 0;
    virtual IUserData& ReserveIncreaseExp(int64_t increase) = 0;
    virtual IUserData& SetUserRank(int rank) = 0;

    // Applies every pending reservation in one step.
    virtual void ResolveReserveValues() = 0;

    // "level-stage", 1-based, as analytics shows it.
    virtual std::string GetTrackingLevelString() const = 0;
    virtual int GetTrackingLevel() const = 0;
    virtual int GetLevelTryNum() const = 0;
    virtual IUserData& SetLevelTryNum(int levelTryNum) = 0;
};

}  // namespace userdata
