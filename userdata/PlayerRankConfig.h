#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "userdata/IPlayerRankConfig.h"

namespace engine {
class Resources;
}

namespace userdata {

// The rank table as a data asset: ranks in ascending order, each with its experience bounds and name.
// A rank is earned from its lower bound on; the upper bound is where the title screen's meter is full.
class PlayerRankConfig final : public IPlayerRankConfig {
public:
    static constexpr const char* ResourcePath = "UserData/PlayerRankConfig";

    struct Rank {
        std::string name;
        int64_t expMin = 0;
        int64_t expMax = 0;
    };

    explicit PlayerRankConfig(std::vector<Rank> ranks) : _ranks(std::move(ranks)) {}

    // Raises std::invalid_argument with the reason when the text is not a valid rank table.
    static PlayerRankConfig Parse(std::string_view json);
    // The asset at `path`; null when it is missing or malformed (which is logged).
    static std::shared_ptr<PlayerRankConfig> LoadResource(engine::Resources& resources, const std::string& path);

    // Below the first rank's lower bound: rank 0. Ranks out of range answer 0 and empty text.
    int GetPlayerRank(int64_t exp) const override;
    int64_t GetExpConfigValue(int playerRank) const override;
    int64_t GetExpMaxConfigValue(int playerRank) const override;
    std::string GetPlayerRankName(int playerRank) const override;
    const std::vector<Rank>& Ranks() const { return _ranks; }

private:
    const Rank* Find(int playerRank) const;
    std::vector<Rank> _ranks;
};

}  // namespace userdata
