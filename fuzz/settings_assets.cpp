// The settings assets (services, scenes) and the rank-table asset: any text is a valid asset or one
// std::invalid_argument saying where it is wrong (a line and column, or a JSON pointer), never another exception; a
// rank table that reads has its ranks in order, and the rank it gives grows with experience.
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "flow/SceneSettings.h"
#include "fuzz/FuzzCheck.h"
#include "services/AdMediationSettings.h"
#include "services/AttributionSettings.h"
#include "userdata/PlayerRankConfig.h"

namespace {

template <class Parse>
bool Reads(Parse parse) {
    try {
        parse();
        return true;
    } catch (const std::invalid_argument& e) {
        FUZZ_CHECK(fuzz::IsLocated(e.what()));
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Reads([&] { services::AdMediationSettings::Parse(text); });
    Reads([&] { services::AttributionSettings::Parse(text); });
    Reads([&] { flow::SceneSettings::Parse(text); });
    std::optional<userdata::PlayerRankConfig> ranks;
    if (!Reads([&] { ranks.emplace(userdata::PlayerRankConfig::Parse(text)); })) return 0;
    const auto& table = ranks->Ranks();
    FUZZ_CHECK(!table.empty());
    for (size_t i = 0; i < table.size(); ++i) {
        FUZZ_CHECK(table[i].expMin < table[i].expMax);
        if (i > 0) FUZZ_CHECK(table[i - 1].expMax <= table[i].expMin);
        const int rank = ranks->GetPlayerRank(table[i].expMin);
        FUZZ_CHECK(rank == static_cast<int>(i));
        FUZZ_CHECK(ranks->GetExpConfigValue(rank) == table[i].expMin);
        FUZZ_CHECK(ranks->GetPlayerRankName(rank) == table[i].name);
    }
    int last = 0;
    for (int64_t exp : {std::numeric_limits<int64_t>::min(), int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{1000},
                        std::numeric_limits<int64_t>::max()}) {
        const int rank = ranks->GetPlayerRank(exp);
        FUZZ_CHECK(rank >= last && rank < static_cast<int>(table.size()));
        last = rank;
    }
    FUZZ_CHECK(ranks->GetExpConfigValue(-1) == 0 && ranks->GetPlayerRankName(static_cast<int>(table.size())).empty());
    return 0;
}
