#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/World.h"

namespace services {

// The analytics service, kept locally: every event is one JSON object on its own line of analytics.jsonl in the
// data directory, written and flushed when it is sent. Without a data directory nothing is written. A failed write
// is logged and never raised, so that reporting cannot break play. A log with a line that is not an event (a
// crash cut it off) is set aside as "analytics.jsonl.unreadable" before the run's first event, with one log line.
class AnalyticsClient final : public engine::WorldSystem {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Past this the log is set aside unread and a new one starts (a million events; a player makes a few a
    // minute).
    static constexpr size_t kMaxLogBytes = 64u << 20;

    explicit AnalyticsClient(engine::World& world) : _world(world) {}
    static AnalyticsClient& Of(engine::World& world) { return world.System<AnalyticsClient>(); }

    void GameStart();
    // Level and attempt numbers are 1-based, as shown to the player.
    void LevelStarted(int level, int attempt) { SendLevelEvent("LevelStarted", level, attempt); }
    void LevelCompleted(int level, int attempt);
    void LevelFailed(int level, int attempt) { SendLevelEvent("LevelFailed", level, attempt); }
    // What a won level paid, and the play that earned it.
    struct Reward {
        int stars = 0;
        int64_t coins = 0;
        int64_t exp = 0;
        int drags = 0;
        int par = 0;
        int rank = 0;  // the player's rank after the reward
    };
    // Kept for the next LevelCompleted, whose line then carries it.
    void AttachLevelReward(const Reward& reward) { _reward = reward; }
    // The service's on-screen debug panel; there is none here, so the request is only logged.
    void HideDebugPanel();

    std::filesystem::path FilePath() const;

private:
    void SendLevelEvent(const char* name, int level, int attempt);
    void Append(const nlohmann::ordered_json& event);
    void SetAsideDamagedLog(const std::filesystem::path& path);

    engine::World& _world;
    bool _checked = false;
    std::optional<Reward> _reward;
};

}  // namespace services
