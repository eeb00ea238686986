/*
 * Holds the player's record in `state`, changes it during play and turns it into JSON text and
 * back. Reserved gains wait outside the record until ResolveReserveValues adds them and looks the
 * rank up from the new exp. FromJson checks types and integer widths but not game ranges;
 * ClampToSoundValues is a separate call that narrows the values. Rank names and exp bounds come
 * from the registered rank table.
 */
#include "userdata/User.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "common/SaturatingMath.h"
#include "engine/JsonText.h"

namespace userdata {
namespace {

// A member of the wrong type: where and what was expected.
struct MemberError {
    std::string text;
};

// A missing member leaves `out` as it was, so the caller's starting value stands. A JSON null
// counts as present and is refused like any other wrong type.
void ReadMember(const nlohmann::json& object, const char* name, std::string& out) {
    auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_string())
        throw MemberError{fmt::format("/state/{}: expected a string, found {}", name, it->type_name())};
    out = it->get<std::string>();
}

template <class T>
requires std::is_integral_v<T>
void ReadMember(const nlohmann::json& object, const char* name, T& out) {
    auto it = object.find(name);
    if (it == object.end()) return;
    // Always throws, so the code after each check can rely on the value fitting. Numbers and other
    // simple values are quoted as they are; an array or object is named by type only, which keeps
    // the message short.
    const auto fail = [&] {
        throw MemberError{fmt::format("/state/{}: expected an integer from {} to {}, found {}", name,
                                      std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                      it->is_primitive() ? it->dump() : std::string(it->type_name()))};
    };
    // Unsigned values are tested first: read as int64_t, 18446744073709551615 would become -1 and
    // pass the signed range check below.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<T>::max())) fail();
        out = static_cast<T>(value);
        return;
    }
    // The library parses 5.0 and 1e3 as floating point, so both are refused although their values
    // are whole.
    if (!it->is_number_integer()) fail();
    const auto value = it->get<int64_t>();
    // Compared at 64 bits before narrowing: for an int32_t, -3000000000 is refused here instead of
    // being cut to another number by the cast.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) fail();
    out = static_cast<T>(value);
}

template <class T>
bool ClampValue(T& value, T low, T high, const char* name, engine::Log* log) {
    const T was = value;
    value = std::clamp(value, low, high);
    if (was == value) return false;
    if (log)
        log->Info(
            fmt::format("[SAVE_LOAD] {} {} is out of range ({} to {}); it reads as {}", name, was, low, high, value));
    return true;
}

}  // namespace

int User::ClampToSoundValues(const SoundLimits& limits) {
    int changed = 0;
    changed += ClampValue(state.gameLevel, 0, kMaxLevel, "gameLevel", _log);
    // The level must already be clamped here, since the stage count is asked for that level.
    const int stages = limits.stagesOf ? limits.stagesOf(state.gameLevel) : 0;
    // Stages count from 0: with 5 stages a stored 7 becomes 4. With no count known, only a
    // negative stage changes.
    changed += ClampValue(state.gameStage, 0, stages > 0 ? stages - 1 : std::numeric_limits<int32_t>::max(),
                          "gameStage", _log);
    changed += ClampValue(state.playerRank, 0, limits.ranks > 0 ? limits.ranks - 1 : kMaxRank, "playerRank", _log);
    // The typed zero is needed: ClampValue deduces one type from value and bounds, and a plain 0
    // would not compile beside int64_t.
    changed += ClampValue(state.exp, int64_t{0}, kMaxAmount, "exp", _log);
    changed += ClampValue(state.token, int64_t{0}, kMaxAmount, "token", _log);
    changed += ClampValue(state.tryLevelCount, 0, kMaxTries, "tryLevelCount", _log);
    return changed;
}

User& User::AttachLog(engine::Log& log) {
    // Only the address is kept, so the log must outlive its use by this object.
    _log = &log;
    return *this;
}

void User::RegisterPlayerRankConfig(std::shared_ptr<const IPlayerRankConfig> config) {
    _playerRankConfig = std::move(config);
}

bool User::Migration() {
    // Read before the overwrite, as the answer compares the old version. A second call in a row
    // answers false.
    const int64_t stored = state.migrationVer;
    state.migrationVer = UserState::MigrationVer;
    return stored < UserState::MigrationVer;
}

int64_t User::ExpMin() const { return _playerRankConfig ? _playerRankConfig->GetExpConfigValue(state.playerRank) : 0; }

int64_t User::ExpMax() const {
    return _playerRankConfig ? _playerRankConfig->GetExpMaxConfigValue(state.playerRank) : 0;
}

std::string User::PlayerRankName() const {
    return _playerRankConfig ? _playerRankConfig->GetPlayerRankName(state.playerRank) : std::string();
}

void User::GameLevelUp(int increase) {
    if (increase < 1) return;
    // Whatever the increase, a level-up is one level, and a new level starts at its first stage.
    state.gameLevel = common::SaturatingAdd(state.gameLevel, 1);
    state.gameStage = 0;
}

void User::AddToken(int64_t addCount) { state.token = common::SaturatingAdd(state.token, addCount); }

void User::AddExp(int64_t addCount) { state.exp = common::SaturatingAdd(state.exp, addCount); }

void User::SetGameLevel(int level) {
    // Unlike GameLevelUp, this leaves the stage as it is.
    state.gameLevel = level;
    if (_log) _log->Info(fmt::format("SetLevel:{}", level));
}

void User::PlayerRankSyncExp() {
    if (_playerRankConfig) state.playerRank = _playerRankConfig->GetPlayerRank(state.exp);
}

IUserData& User::ReserveGameLevelUp() {
    _levelUpReserved = true;
    return *this;
}

IUserData& User::ReserveIncreaseToken(int64_t increase) {
    // Replaces an earlier reservation: 10 and then 5 leaves 5 to be added.
    _reservedIncreaseToken = increase;
    return *this;
}

IUserData& User::ReserveIncreaseExp(int64_t increase) {
    _reservedIncreaseExp = increase;
    return *this;
}

IUserData& User::SetUserRank(int rank) {
    // Takes effect at once, without a reservation. With a rank table registered, the next
    // PlayerRankSyncExp replaces it with the rank for the exp.
    state.playerRank = rank;
    return *this;
}

void User::ResolveReserveValues() {
    if (_levelUpReserved) GameLevelUp(1);
    AddExp(_reservedIncreaseExp);
    AddToken(_reservedIncreaseToken);
    // Cleared once applied, so a second call adds nothing.
    _reservedIncreaseExp = 0;
    _reservedIncreaseToken = 0;
    _levelUpReserved = false;
    // Must follow AddExp, or the rank would lag behind the exp just gained.
    PlayerRankSyncExp();
}

std::string User::GetTrackingLevelString() const {
    // Stored values count from 0 and the text from 1: level 4, stage 0 gives "5-1".
    return fmt::format("{}-{}", common::SaturatingAdd(state.gameLevel, 1), common::SaturatingAdd(state.gameStage, 1));
}

int User::GetTrackingLevel() const { return common::SaturatingAdd(state.gameLevel, 1); }

IUserData& User::SetLevelTryNum(int levelTryNum) {
    state.tryLevelCount = levelTryNum;
    return *this;
}

std::string User::ToJson() const {
    // The ordered type keeps members in the order they are added. The names must match those
    // FromJson reads, since a missing one is passed over without an error.
    nlohmann::ordered_json record;
    record["name"] = state.name;
    record["token"] = state.token;
    record["gameLevel"] = state.gameLevel;
    record["gameStage"] = state.gameStage;
    record["playerRank"] = state.playerRank;
    record["exp"] = state.exp;
    record["migrationVer"] = state.migrationVer;
    record["tryLevelCount"] = state.tryLevelCount;
    nlohmann::ordered_json user;
    user["state"] = std::move(record);
    // A name that is not valid UTF-8 must not make every save fail: its bad bytes become U+FFFD.
    return user.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool User::FromJson(std::string_view json) {
    std::string error;
    return FromJson(json, error);
}

bool User::FromJson(std::string_view json, std::string& error) {
    nlohmann::json parsed;
    try {
        parsed = engine::ParseJsonText(json);
    } catch (const engine::JsonTextError& e) {
        error = e.what();
        return false;
    }
    if (!parsed.is_object()) {
        error = fmt::format("/: expected an object, found {}", parsed.type_name());
        return false;
    }
    // Members are read into a copy, so a failure halfway leaves `state` untouched. Members absent
    // from the text keep their current values, not the defaults.
    UserState read = state;
    // An object without "state" succeeds and changes nothing.
    if (auto it = parsed.find("state"); it != parsed.end()) {
        const auto& s = *it;
        if (!s.is_object()) {
            error = fmt::format("/state: expected an object, found {}", s.type_name());
            return false;
        }
        try {
            ReadMember(s, "name", read.name);
            ReadMember(s, "token", read.token);
            ReadMember(s, "gameLevel", read.gameLevel);
            ReadMember(s, "gameStage", read.gameStage);
            ReadMember(s, "playerRank", read.playerRank);
            ReadMember(s, "exp", read.exp);
            ReadMember(s, "migrationVer", read.migrationVer);
            ReadMember(s, "tryLevelCount", read.tryLevelCount);
        } catch (const MemberError& e) {
            error = e.text;
            return false;
        }
    }
    state = std::move(read);
    return true;
}

}  // namespace userdata
