/*
 * Builds the level design from level folders or from the asset folder, checks it and puts it into
 * the world's resources, once in Start and again after a change on disk when watching. Tick drives
 * the loop: in the Update phase it compares fresh file stamps with the kept ones, rebuilds, passes
 * the error text on and restarts the running level, and in EndOfFrame it reports how long the edit
 * took to show. A failed rebuild returns before it touches the resources, so the earlier design
 * stays in play. Start must run first, because it sets the options and the stamps that Tick
 * compares against.
 */
#include "app/LevelWatch.h"

#include <fmt/format.h>

#include <memory>

#include "authoring/DesignerCheck.h"
#include "authoring/LevelSources.h"
#include "authoring/ToolError.h"
#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "flow/FlowManagerBehaviour.h"
#include "ingame/GrabItemBehaviour.h"
#include "ingame/InGameBehaviour.h"
#include "ui/AssetErrorPanelBehaviour.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevelDesignPath = "LvData/LevelConfig";
constexpr const char* kItemConfigPath = "InGame/ItemConfig";
// A broken build shows this many of its findings on screen; the log has them all.
constexpr size_t kShownFindings = 4;

// Adds to the map without clearing it, so Look can gather two roots into one set. An empty or
// missing root adds nothing.
void Stamp(const fs::path& root, std::map<fs::path, std::pair<fs::file_time_type, uintmax_t>>& stamps) {
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) return;
    // The error-code forms keep a folder that vanishes during the walk from throwing; the walk
    // then ends early with the files stamped so far.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto written = it->last_write_time(fileError);
        const auto size = it->file_size(fileError);
        if (!fileError) stamps[it->path()] = {written, size};
    }
}

// T needs a static FromText that throws a std::exception on bad input. A null result comes with
// `error` filled in.
template <class T>
std::shared_ptr<T> ReadAsset(engine::Resources& resources, const char* path, std::string& error) {
    const auto file = resources.Locate(path);
    const auto text = resources.LoadText(path);
    if (!file || !text) {
        error = std::string(path) + ": not found";
        return nullptr;
    }
    try {
        return std::make_shared<T>(T::FromText(*text));
    } catch (const std::exception& e) {
        error = file->string() + ": " + e.what();
        return nullptr;
    }
}

}  // namespace

void LevelWatch::Start(LevelWatchOptions options) {
    _options = std::move(options);
    // Stamped before the build, so a file saved while the build runs differs from these stamps and
    // is found at the next look.
    _stamps = Look();
    bool changed = false;
    ShowError(Rebuild(changed));
    _nextLook = std::chrono::steady_clock::now() + kLookEvery;
}

LevelWatch::Stamps LevelWatch::Look() const {
    Stamps stamps;
    Stamp(_options.levelSources, stamps);
    Stamp(_options.assets, stamps);
    return stamps;
}

std::optional<std::string> LevelWatch::Rebuild(bool& changed) {
    changed = false;
    engine::Resources& resources = _world.GetResources();
    std::string error;
    const std::shared_ptr<ItemConfig> items = ReadAsset<ItemConfig>(resources, kItemConfigPath, error);
    if (!items) return error;
    std::shared_ptr<LevelDesignData> design;
    std::vector<std::string> findings;
    if (!_options.levelSources.empty()) {
        try {
            levels::LevelSources sources = levels::ReadLevelSources(_options.levelSources, _options.scenes);
            design = std::make_shared<LevelDesignData>(std::move(sources.design));
            findings = levels::CheckDesign(*design, *items, levels::SourcePlace(*design, sources.folders), false);
        } catch (const levels::ToolError& e) {
            return std::string(e.what());
        }
    } else {
        design = ReadAsset<LevelDesignData>(resources, kLevelDesignPath, error);
        if (!design) return error;
        findings = levels::CheckDesign(*design, *items, levels::AssetPlace(), true);
    }
    if (!findings.empty()) {
        std::string shown;
        for (size_t i = 0; i < findings.size() && i < kShownFindings; ++i) shown += (i ? "\n" : "") + findings[i];
        if (findings.size() > kShownFindings)
            shown += fmt::format("\n... and {} more", findings.size() - kShownFindings);
        // Logs only the findings past the shown ones, as ShowError logs the returned text. With
        // six findings, four are shown above "... and 2 more" and the last two are logged here.
        for (size_t i = kShownFindings; i < findings.size(); ++i) _world.GetLog().Error("[LevelWatch] " + findings[i]);
        return shown;
    }
    // The design is compared as built, so a source edit that gives the same JSON is no change. The
    // item config is compared as raw text, so a changed space there does count.
    std::string playing = design->ToJson().dump() + resources.LoadText(kItemConfigPath).value_or("");
    changed = playing != _playing;
    _playing = std::move(playing);
    resources.Add<ItemConfig>(kItemConfigPath, items);
    resources.Add<LevelDesignData>(kLevelDesignPath, design);
    // The flow manager holds its own pointer to the design, which replacing the resource does not
    // update.
    if (auto* manager = _world.FindObjectOfType<flow::FlowManagerBehaviour>()) manager->lvDesignData = design;
    return std::nullopt;
}

void LevelWatch::ShowError(const std::optional<std::string>& error) {
    _shownError = error ? "The edited levels cannot be played; the last good level plays on:\n" + *error : "";
    if (error) _world.GetLog().Error("[LevelWatch] " + *error);
    PassErrorToPanel();
}

void LevelWatch::PassErrorToPanel() {
    auto* panel = _world.FindObjectOfType<ui::AssetErrorPanelBehaviour>(true);
    _errorPassed = panel != nullptr;
    if (panel) panel->ShowWatchError(_shownError);
}

void LevelWatch::PlayAgain() {
    auto* controller = _world.FindObjectOfType<ingame::InGameBehaviour>();
    if (!controller) return;
    // Noted before the restart, so that ReportWhenOnScreen can tell the old controller from the
    // new one.
    _replacedController = controller->GetGameObject().InstanceId();
    controller->RestartScene();
}

void LevelWatch::ReportWhenOnScreen() {
    if (!_editedAt) return;
    const auto* controller = _world.FindObjectOfType<ingame::InGameBehaviour>();
    if (!controller || controller->GetGameObject().InstanceId() == _replacedController) return;
    if (_world.FindObjectsOfType<ingame::GrabItemBehaviour>().empty()) return;
    const double seconds = std::chrono::duration<double>(fs::file_time_type::clock::now() - *_editedAt).count();
    _world.GetLog().Info(fmt::format("[LevelWatch] the rebuilt level plays {:.3f} s after the edit", seconds));
    _editedAt.reset();
    _replacedController = 0;
}

void LevelWatch::Tick(engine::eFramePhase phase) {
    // Stands before the watch test, so an error from Start reaches the panel without --watch too.
    if (!_errorPassed && phase == engine::eFramePhase::Update) PassErrorToPanel();
    if (!_options.watch) return;
    if (phase == engine::eFramePhase::EndOfFrame) {
        ReportWhenOnScreen();
        return;
    }
    if (phase != engine::eFramePhase::Update) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < _nextLook) return;
    _nextLook = now + kLookEvery;
    Stamps stamps = Look();
    if (stamps == _stamps) return;
    // The latest write time among new or changed files. If files were only deleted it stays empty,
    // and the current time stands in for the edit's time.
    std::optional<fs::file_time_type> newest;
    for (const auto& [path, stamp] : stamps) {
        const auto before = _stamps.find(path);
        if (before == _stamps.end() || before->second != stamp)
            if (!newest || stamp.first > *newest) newest = stamp.first;
    }
    // Kept before the outcome is known, so a broken build is not repeated at each look but waits
    // for the next change.
    _stamps = std::move(stamps);
    bool changed = false;
    const std::optional<std::string> error = Rebuild(changed);
    ShowError(error);
    if (error || !changed) return;
    _world.GetLog().Info("[LevelWatch] levels rebuilt");
    _editedAt = newest.value_or(fs::file_time_type::clock::now());
    PlayAgain();
}

// Zero asks for no waiting, while the panel is still to be found or an edit is still to appear.
// Otherwise it is the time to the next look: 100 ms after a look it gives about 0.15.
double LevelWatch::IdleFor() const {
    if (!_errorPassed) return 0;
    if (!_options.watch) return engine::Time::kForever;
    if (_editedAt) return 0;
    const auto left = std::chrono::duration<double>(_nextLook - std::chrono::steady_clock::now()).count();
    return left > 0 ? left : 0;
}

}  // namespace app
