#pragma once
// The designer's loop: the game plays the levels built from a folder of level sources (`--levels DIR`), and with
// `--watch` it looks at those sources and the asset folder four times a second. After a change it builds the
// levels again and runs the design check; a good build replaces the level design and plays the running level
// again from the same stage, a broken one shows its located error (FILE:ROW:COLUMN: message) on screen while the
// last good level keeps playing.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/World.h"

namespace app {

struct LevelWatchOptions {
    // Level folders to build the levels from; empty: the asset folder's level design.
    std::filesystem::path levelSources;
    // The asset folder played (--assets), watched for changes to its data assets; empty: none.
    std::filesystem::path assets;
    bool watch = false;
    // The level scenes the game has, which a level must name.
    std::set<std::string> scenes;
};

class LevelWatch final : public engine::WorldSystem {
public:
    static constexpr std::chrono::milliseconds kLookEvery{250};

    explicit LevelWatch(engine::World& world) : _world(world) {}

    // Builds the levels from the sources now (before the first level loads) and starts watching.
    void Start(LevelWatchOptions options);

    void Tick(engine::eFramePhase phase) override;
    double IdleFor() const override;

private:
    using Stamps = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, uintmax_t>>;
    Stamps Look() const;
    // Builds and checks; answers the located error of a broken build. `changed` tells whether a good build differs
    // from the levels in play.
    std::optional<std::string> Rebuild(bool& changed);
    void ShowError(const std::optional<std::string>& error);
    // The error panel lives in the system scene, which the game makes after Start.
    void PassErrorToPanel();
    void PlayAgain();
    void ReportWhenOnScreen();

    engine::World& _world;
    LevelWatchOptions _options;
    Stamps _stamps;
    std::chrono::steady_clock::time_point _nextLook{};
    std::string _shownError;
    bool _errorPassed = false;
    // The level design in play, as JSON, to tell a change from a save that changed nothing.
    std::string _playing;
    // Set from a rebuild until the level plays again: the edit's time and the controller that was playing,
    std::optional<std::filesystem::file_time_type> _editedAt;
    // By its object's instance id: the next level's controller may take the old one's memory.
    int64_t _replacedController = 0;
};

}  // namespace app
