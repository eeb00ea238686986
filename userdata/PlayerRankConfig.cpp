#include "userdata/PlayerRankConfig.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Resources.h"
#include "engine/World.h"

namespace userdata {

PlayerRankConfig PlayerRankConfig::Parse(std::string_view json) {
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) throw std::invalid_argument("not valid JSON");
    if (!parsed.is_object() || !parsed.contains("ranks") || !parsed["ranks"].is_array() || parsed["ranks"].empty())
        throw std::invalid_argument("\"ranks\" must be a non-empty array");
    std::vector<Rank> ranks;
    for (const auto& entry : parsed["ranks"]) {
        const size_t index = ranks.size();
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("expMin") ||
            !entry["expMin"].is_number_integer() || !entry.contains("expMax") || !entry["expMax"].is_number_integer())
            throw std::invalid_argument(
                fmt::format("rank {} needs a string \"name\" and integer \"expMin\" and \"expMax\"", index));
        Rank rank{entry["name"].get<std::string>(), entry["expMin"].get<int64_t>(), entry["expMax"].get<int64_t>()};
        if (rank.expMax <= rank.expMin)
            throw std::invalid_argument(fmt::format("rank {}: \"expMax\" must be above \"expMin\"", index));
        if (!ranks.empty() && rank.expMin < ranks.back().expMax)
            throw std::invalid_argument(fmt::format("rank {} starts below the end of the rank before it", index));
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
        resources.GetWorld().GetLog().Error(
            fmt::format("[PlayerRankConfig] {} is not a valid rank table: {}", path, e.what()));
        return nullptr;
    }
}

const PlayerRankConfig::Rank* PlayerRankConfig::Find(int playerRank) const {
    if (playerRank < 0 || static_cast<size_t>(playerRank) >= _ranks.size()) return nullptr;
    return &_ranks[static_cast<size_t>(playerRank)];
}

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
