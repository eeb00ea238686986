#pragma once
#include <cstdint>
#include <string>

namespace userdata {

// The rank table: which rank an experience total earns, and each rank's bounds and name.
class IPlayerRankConfig {
public:
    virtual ~IPlayerRankConfig() = default;
    virtual int GetPlayerRank(int64_t exp) const = 0;
    // The lower experience bound of a rank.
    virtual int64_t GetExpConfigValue(int playerRank) const = 0;
    // The upper experience bound of a rank.
    virtual int64_t GetExpMaxConfigValue(int playerRank) const = 0;
    virtual std::string GetPlayerRankName(int playerRank) const = 0;
};

}  // namespace userdata
