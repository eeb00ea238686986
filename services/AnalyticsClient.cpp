/*
 * Each sender builds one JSON object and hands it to Append, the single route to the log file. The
 * first Append that has a path to write to also has SetAsideDamagedLog read the log left on disk,
 * so damage is dealt with before a new line joins it. A reward attached earlier waits in the
 * client until LevelCompleted uses it up.
 */
#include "services/AnalyticsClient.h"

#include <fmt/format.h>

#include <optional>
#include <system_error>

#include "engine/DataFiles.h"
#include "engine/JsonText.h"

namespace services {

std::filesystem::path AnalyticsClient::FilePath() const {
    // The empty path is the signal on which Append drops the event; joining an empty directory
    // would give a bare relative file name instead.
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

void AnalyticsClient::LevelCompleted(int level, int attempt) {
    nlohmann::ordered_json event;
    event["event"] = "LevelCompleted";
    event["level"] = level;
    event["attempt"] = attempt;
    if (_reward) {
        event["stars"] = _reward->stars;
        event["coins"] = _reward->coins;
        event["exp"] = _reward->exp;
        event["drags"] = _reward->drags;
        event["par"] = _reward->par;
        event["rank"] = _reward->rank;
    }
    // Cleared before the write, so a reward goes with one completion at most, even if its line is
    // lost.
    _reward.reset();
    Append(event);
}

void AnalyticsClient::HideDebugPanel() { _world.GetLog().Info("[Analytics] HideDebugPanel"); }

void AnalyticsClient::SetAsideDamagedLog(const std::filesystem::path& path) {
    std::error_code ec;
    // The link itself is examined, not what it points to, so a dangling link still goes on to the
    // read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    auto read = engine::ReadDataFile(path, kMaxLogBytes);
    if (read.status == engine::eDataFileRead::Missing) return;
    std::string problem = read.problem;
    const std::optional<std::string> text =
        read.status == engine::eDataFileRead::Ok ? std::optional<std::string>(std::move(read.bytes)) : std::nullopt;
    if (text) {
        size_t start = 0;
        for (size_t line = 1; start < text->size() && problem.empty(); ++line) {
            const size_t end = text->find('\n', start);
            if (end == std::string::npos) {
                problem = fmt::format("ends in a cut-off line {}", line);
                break;
            }
            try {
                if (!engine::ParseJsonText(std::string_view(*text).substr(start, end - start)).is_object())
                    problem = fmt::format("holds a line {} that is not an event", line);
            } catch (const engine::JsonTextError& e) {
                problem = fmt::format("holds a line {} that is not an event ({})", line, e.what());
            }
            start = end + 1;
        }
    }
    if (problem.empty()) return;
    const auto aside = engine::SetAsideDamagedFile(path);
    _world.GetLog().Error(fmt::format("[Analytics] {} {}; {}a new log starts", path.string(), problem,
                                      aside ? "it is kept as " + aside->filename().string() + " and " : ""));
}

void AnalyticsClient::Append(const nlohmann::ordered_json& event) {
    const auto path = FilePath();
    if (path.empty()) return;
    if (!_checked) {
        // Once a run, so that a line cut off by a crash does not run into the events written after it.
        _checked = true;
        SetAsideDamagedLog(path);
    }
    // Compact dump escapes newlines inside strings, so the added '\n' is the only one and an event
    // stays on one line.
    if (const std::string error = engine::AppendToDataFile(path, event.dump() + '\n'); !error.empty())
        _world.GetLog().Error(fmt::format("[Analytics] could not append to {} ({}); the event {} is lost",
                                          path.string(), error, event.dump()));
}

}  // namespace services
