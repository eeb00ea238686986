#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "userdata/IJsonRecord.h"
#include "userdata/IPlayerRankConfig.h"
#include "userdata/IUserData.h"
#include "userdata/UserState.h"

namespace userdata {

// The one player of a run: the persisted record plus run-time reservations and the rank table.
// Only `state` is stored; reservations are lost when the app ends before they are resolved.
// No operation checks its argument; sums wrap around like the game's integers always have.
class User final : public IUserData, public IJsonRecord {
public:
    // The widest values a saved player may hold and still play: shown numbers fit their labels, and the sums
    // play adds to them stay far from overflow.
    static constexpr int32_t kMaxLevel = 999'999;
    static constexpr int64_t kMaxAmount = 999'999'999'999;
    static constexpr int32_t kMaxTries = 999'999;
    static constexpr int32_t kMaxRank = 999;
    struct SoundLimits {
        // How many stages the given (unlooped) level plays; none known when empty or when it answers 0.
        std::function<int(int level)> stagesOf;
        // How many ranks the rank table has; 0 when there is none (ranks then go up to kMaxRank).
        int ranks = 0;
    };

    UserState state;

    // Where SetGameLevel reports; without a log the line goes nowhere.
    User& AttachLog(engine::Log& log);
    void RegisterPlayerRankConfig(std::shared_ptr<const IPlayerRankConfig> config);

    bool Migration() override;
    int64_t MigrationVersion() const override { return state.migrationVer; }

    int GameLv() const override { return state.gameLevel; }
    int GameStage() const override { return state.gameStage; }
    int PlayerRank() const override { return state.playerRank; }
    int64_t Token() const override { return state.token; }
    int64_t Exp() const override { return state.exp; }
    // Without a registered rank table: 0, 0 and empty text.
    int64_t ExpMin() const override;
    int64_t ExpMax() const override;
    std::string PlayerRankName() const override;
    int64_t ReservedIncreaseExp() const { return _reservedIncreaseExp; }
    int64_t ReservedIncreaseToken() const { return _reservedIncreaseToken; }

    void GameLevelUp(int increase) override;
    void AddToken(int64_t addCount) override;
    void AddExp(int64_t addCount) override;
    void SetGameLevel(int level) override;
    void SetGameStage(int stage) override { state.gameStage = stage; }
    void SetToken(int64_t token) override { state.token = token; }
    void SetPlayerRank(int rank) { state.playerRank = rank; }
    void SetExp(int64_t exp) { state.exp = exp; }
    // Without a registered rank table the rank stays as it is.
    void PlayerRankSyncExp() override;

    IUserData& ReserveGameLevelUp() override;
    IUserData& ReserveIncreaseToken(int64_t increase) override;
    IUserData& ReserveIncreaseExp(int64_t increase) override;
    IUserData& SetUserRank(int rank) override;
    void ResolveReserveValues() override;

    std::string GetTrackingLevelString() const override;
    int GetTrackingLevel() const override;
    int GetLevelTryNum() const override { return state.tryLevelCount; }
    IUserData& SetLevelTryNum(int levelTryNum) override;

    // Brings each value out of range (a damaged or hand-edited save: a negative level, a stage past the level's
    // last, tokens near overflow) to the nearest sound value, writing one log line for each; answers how many
    // values changed.
    int ClampToSoundValues(const SoundLimits& limits);

    std::string ToJson() const override;
    bool FromJson(std::string_view json) override;
    // As FromJson; when it answers false, `error` says where and why ("line 1, column 9: ..." for text that is
    // not JSON, "/state/token: ..." for a member of the wrong type).
    bool FromJson(std::string_view json, std::string& error);

private:
    std::shared_ptr<const IPlayerRankConfig> _playerRankConfig;
    int64_t _reservedIncreaseExp = 0;
    int64_t _reservedIncreaseToken = 0;
    bool _levelUpReserved = false;
    engine::Log* _log = nullptr;
};

}  // namespace userdata
