/*
 * Turns a JSON text into a checked list of ranks and answers lookups by experience or by rank
 * index. LoadResource fetches the text and hands it to Parse, which rejects a table with a reason
 * in the form of a path such as "/ranks/2/expMax". The lookups rely on the ascending order that
 * Parse enforces and do not check it again.
 */
#include "userdata/PlayerRankConfig.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/JsonText.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace userdata {

namespace {

// The JSON library keeps non-negative integers as unsigned, so a value above the int64_t maximum
// would turn negative in the final get. It is refused here, as are a missing key and a number with
// a fraction such as 1.0.
int64_t RankBound(const nlohmann::json& entry, size_t index, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer() ||
        (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t{std::numeric_limits<int64_t>::max()}))
        throw std::invalid_argument(fmt::format("/ranks/{}/{}: expected a 64-bit integer", index, key));
    return it->get<int64_t>();
}

}  // namespace

PlayerRankConfig PlayerRankConfig::Parse(std::string_view json) {
    nlohmann::json parsed;
    try {
        parsed = engine::ParseJsonText(json);
    } catch (const engine::JsonTextError& e) {
        // Rethrown as the one exception type that LoadResource catches, so bad syntax and bad
        // content are reported alike.
        throw std::invalid_argument(e.what());
    }
    if (!parsed.is_object()) throw std::invalid_argument("/: expected an object");
    if (!parsed.contains("ranks") || !parsed["ranks"].is_array() || parsed["ranks"].empty())
        throw std::invalid_argument("/ranks: expected a non-empty array");
    std::vector<Rank> ranks;
    for (const auto& entry : parsed["ranks"]) {
        const size_t index = ranks.size();
        if (!entry.is_object()) throw std::invalid_argument(fmt::format("/ranks/{}: expected an object", index));
        if (!entry.contains("name") || !entry["name"].is_string())
            throw std::invalid_argument(fmt::format("/ranks/{}/name: expected a string", index));
        Rank rank{entry["name"].get<std::string>(), RankBound(entry, index, "expMin"),
                  RankBound(entry, index, "expMax")};
        if (rank.expMax <= rank.expMin)
            throw std::invalid_argument(fmt::format("/ranks/{}/expMax: must be above \"expMin\"", index));
        // Gaps are allowed, overlaps are not: after a rank ending at 100, the next may start at
        // 100 or 150 but not at 99. Together with the check above, this makes expMin strictly
        // ascending.
        if (!ranks.empty() && rank.expMin < ranks.back().expMax)
            throw std::invalid_argument(
                fmt::format("/ranks/{}/expMin: starts below the end of the rank before it", index));
        ranks.push_back(std::move(rank));
    }
    return PlayerRankConfig(std::move(ranks));
}

std::shared_ptr<PlayerRankConfig> PlayerRankConfig::LoadResource(engine::Resources& resources,
                                                                 const std::string& path) {
    const auto text = resources.LoadText(path);
    if (!text) return nullptr;
    try {
        return std::make_shared<PlayerRankConfig>(Parse(*text));
    } catch (const std::invalid_argument& e) {
        // The location is only for the message; the resource path stands in when there is none.
        const auto file = resources.Locate(path);
        resources.ReportAssetError(fmt::format("[PlayerRankConfig] {} ({}) is not a valid rank table at {}", path,
                                               file ? file->string() : path, e.what()));
        return nullptr;
    }
}

// The negative test comes before the cast, which would turn -1 into a huge index. The pointer
// refers into _ranks and must not outlive the config.
const PlayerRankConfig::Rank* PlayerRankConfig::Find(int playerRank) const {
    if (playerRank < 0 || static_cast<size_t>(playerRank) >= _ranks.size()) return nullptr;
    return &_ranks[static_cast<size_t>(playerRank)];
}

// Stops at the first lower bound above exp. With lower bounds 0, 100 and 300, an exp of 250 passes
// 100, stops at 300 and gives rank 1. expMax plays no part, so exp in a gap between ranks keeps
// the lower one.
int PlayerRankConfig::GetPlayerRank(int64_t exp) const {
    int rank = 0;
    for (size_t i = 1; i < _ranks.size() && _ranks[i].expMin <= exp; ++i) rank = static_cast<int>(i);
    return rank;
}

int64_t PlayerRankConfig::GetExpConfigValue(int playerRank) const {
    const Rank* rank = Find(playerRank);
    return rank ? rank->expMin : 0;
}

int64_t PlayerRankConfig::GetExpMaxConfigValue(int playerRank) const {
    const Rank* rank = Find(playerRank);
    return rank ? rank->expMax : 0;
}

std::string PlayerRankConfig::GetPlayerRankName(int playerRank) const {
    const Rank* rank = Find(playerRank);
    return rank ? rank->name : std::string();
}

}  // namespace userdata
