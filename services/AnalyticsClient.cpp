#include "services/AnalyticsClient.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace services {

std::filesystem::path AnalyticsClient::FilePath() const {
    return _world.DataDir().empty() ? std::filesystem::path{} : _world.DataDir() / kFileName;
}

void AnalyticsClient::GameStart() {
    nlohmann::ordered_json event;
    event["event"] = "GameStart";
    Append(event);
}

void AnalyticsClient::SendLevelEvent(const char* name, int level, int attempt) {
    nlohmann::ordered_json event;
    event["event"] = name;
    event["level"] = level;
    event["attempt"] = attempt;
    Append(event);
}

void AnalyticsClient::HideDebugPanel() { _world.GetLog().Info("[Analytics] HideDebugPanel"); }

void AnalyticsClient::Append(const nlohmann::ordered_json& event) {
    const auto path = FilePath();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out << event.dump() << '\n' << std::flush;
    if (!out)
        _world.GetLog().Error(
            fmt::format("[Analytics] could not append to {} ({}); the event {} is lost", path.string(),
                        std::strerror(errno), event.dump()));
}

}  // namespace services
