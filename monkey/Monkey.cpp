/*
 * Plays the game at random from a seed and keeps count of what goes wrong. After Start, the Input
 * phase of each frame drives it: Tick looks at the game's state at intervals, plans one action
 * when the queue is empty and its pause is over, and sends the steps that have come due. Look and
 * Plan share one scene snapshot per frame, and both write to the same figures as the log sink,
 * which counts error lines as they are logged. PrepareDataFolder stands apart and writes a
 * starting save.
 */
#include "monkey/Monkey.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/DefineUserData.h"
#include "engine/Snapshot.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"

namespace monkey {

namespace {

// Reference screen pixels a finger may land on.
constexpr float kScreenWidth = 1080;
constexpr float kScreenHeight = 1920;

// Exceptions arrive on the same error channel as other errors; this marker in the text is all that
// tells them apart.
bool IsException(const std::string& text) { return text.find("[Exception]") != std::string::npos; }

// Keeps a log text of several lines to one line, as a finding is one line per fault.
std::string Oneline(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// InRect reads four numbers without checking, so rectangles pass through here first. The array
// test comes before the indexing, which makes a null rectangle answer false.
bool HasArea(const nlohmann::ordered_json& rect) {
    return rect.is_array() && rect.size() == 4 && rect[2].get<float>() > 0 && rect[3].get<float>() > 0;
}

}  // namespace

// The sink captures `this`, so the monkey must stay at one address and the world must outlive it.
// Lines are counted from construction on, even before Start.
Monkey::Monkey(engine::World& world) : _world(world) {
    _sink = world.GetLog().AddSink([this](const engine::LogLine& line) {
        if (line.channel != engine::eLogChannel::Error) return;
        const bool exception = IsException(line.text);
        (exception ? _figures.exceptions : _figures.errors)++;
        _figures.findings.push_back(fmt::format("frame {}: {} logged: {}", _world.GetTime().FrameCount(),
                                                exception ? "exception" : "error", Oneline(line.text)));
    });
}

// Without this the log would go on calling a sink whose monkey is gone.
Monkey::~Monkey() { _world.GetLog().RemoveSink(_sink); }

void Monkey::Start(uint64_t seed) {
    _seed = seed;
    _random.seed(seed);
    _started = true;
    // The wait for readiness is measured from here, so time that passed before the start does not
    // count towards a stick.
    _lastReady = _world.GetTime().UnscaledTime();
}

void Monkey::Tick(engine::eFramePhase phase) {
    if (!_started || phase != engine::eFramePhase::Input) return;
    const int64_t frame = _world.GetTime().FrameCount();
    _figures.frames = frame;
    // The state the last frame left, before this frame's input is routed.
    if (frame % kLookEvery == 0) Look(frame);
    // The new plan may begin on this very frame; its first steps are then sent by the loop below.
    if (_plan.empty() && frame >= _nextAction) Plan(frame);
    auto& input = _world.System<engine::Input>();
    // Steps are queued in frame order, so looking at the front is enough. Steps of the same frame
    // all go out in this one tick, in the order they were planned.
    while (!_plan.empty() && _plan.front().frame <= frame) {
        const Step& step = _plan.front();
        // As the window tells the game when another window takes the focus and gives it back.
        if (step.unfocus || step.refocus)
            _world.NotifyApplicationPause(step.unfocus);
        else if (step.escape)
            input.QueueKey(engine::eKey::Escape);
        else
            input.QueuePointer(step.action, step.at);
        // `step` refers into the queue, so it is removed only after its last use.
        _plan.pop_front();
    }
}

// Updates the level count and the readiness clock. A stick is noticed at the first look at or
// after kStickSeconds, not on the exact frame.
void Monkey::Look(int64_t frame) {
    // When Plan runs later in the same frame it finds this snapshot and does not take another.
    if (_snapshotFrame != frame) {
        _snapshot = engine::Snapshot::Take(_world);
        _snapshotFrame = frame;
    }
    for (const auto& o : _snapshot["objects"]) {
        const auto& components = o["components"];
        if (auto c = components.find("BrinvaleController"); c != components.end() && o["active"].get<bool>()) {
            const int level = (*c)["gameLevel"].get<int>();
            // The first level seen is the base: starting at 4 and reaching 6 gives 2 levels won.
            // The maximum keeps a lower level seen later from reducing the count.
            if (_firstLevel < 0) _firstLevel = level;
            _lastLevel = std::max(_lastLevel, level);
            _figures.levelsWon = _lastLevel - _firstLevel;
        }
    }
    const double now = _world.GetTime().UnscaledTime();
    // Any state but Unready ends the wait and allows the next stick to be counted.
    if (_ready.Check(_world, _snapshot) != eReadiness::Unready) {
        _lastReady = now;
        _stuck = false;
        return;
    }
    _figures.longestUnready = std::max(_figures.longestUnready, now - _lastReady);
    // Once a stick is reported, `_stuck` holds back further reports until the game has been ready
    // again, so one long wait counts once. The longest wait above still grows.
    if (_stuck || now - _lastReady < kStickSeconds) return;
    _stuck = true;
    ++_figures.sticks;
    _figures.findings.push_back(
        fmt::format("frame {}: stuck: not ready for {:.1f} s: {}", frame, now - _lastReady, _ready.Seen()));
}

// Both ends are included, and `low` must not exceed `high`.
int Monkey::Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

bool Monkey::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_random) < p; }

glm::vec2 Monkey::RandomPoint() {
    return {std::uniform_real_distribution<float>(0, kScreenWidth)(_random),
            std::uniform_real_distribution<float>(0, kScreenHeight)(_random)};
}

glm::vec2 Monkey::DragPoint() {
    if (!Chance(0.1)) return RandomPoint();
    return {std::uniform_real_distribution<float>(-200, kScreenWidth + 200)(_random),
            std::uniform_real_distribution<float>(-200, kScreenHeight + 200)(_random)};
}

glm::vec2 Monkey::InRect(const nlohmann::ordered_json& rect) {
    const float x = rect[0].get<float>(), y = rect[1].get<float>();
    const float w = rect[2].get<float>(), h = rect[3].get<float>();
    // Mostly near the middle, as a finger aims.
    const auto near = [&](float from, float size) {
        // For a rectangle starting at 300 with width 100, a draw of 0.7 gives 370, and a draw of
        // 1.2 is clamped to the edge at 400.
        return from + size * std::clamp(std::normal_distribution<float>(0.5f, 0.2f)(_random), 0.0f, 1.0f);
    };
    return {near(x, w), near(y, h)};
}

// Queues one press from Down to Up. With frame 100, holdBefore 5, moveFrames 4 and holdAfter 3,
// Down is at 100, the moves at 106 to 109, Up at 112, and the next action may start at 113. With
// moveFrames 0 the loop and its division are skipped, leaving a tap in place.
void Monkey::PlanPress(int64_t frame, glm::vec2 from, glm::vec2 to, int holdBefore, int moveFrames, int holdAfter) {
    int64_t at = frame;
    _plan.push_back({at, engine::ePointerAction::Down, from});
    at += holdBefore;
    for (int i = 1; i <= moveFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        _plan.push_back({++at, engine::ePointerAction::Move, from + (to - from) * t});
    }
    at += holdAfter;
    _plan.push_back({at, engine::ePointerAction::Up, to});
    _nextAction = at + 1;
}

// Gathers what can be touched in the snapshot, rolls for a kind of action, and queues its steps.
// Each branch must set `_nextAction` to the frame after its last step, because the closing pause
// is added to it.
void Monkey::Plan(int64_t frame) {
    if (_snapshotFrame != frame) {
        _snapshot = engine::Snapshot::Take(_world);
        _snapshotFrame = frame;
    }
    // These pointers lead into `_snapshot`, so they are good only until the next one is taken;
    // none is kept beyond this call.
    std::vector<const nlohmann::ordered_json*> items, checked, buttons;
    // The items' kinds (type and grade), by their place in `items`.
    std::vector<std::string> kinds;
    const nlohmann::ordered_json* rescueArea = nullptr;
    for (const auto& o : _snapshot["objects"]) {
        if (!o["active"].get<bool>() || !HasArea(o["rect"])) continue;
        const auto& components = o["components"];
        if (auto c = components.find("GrabItemBehaviour"); c != components.end() && (*c)["empty"] == false) {
            items.push_back(&o["rect"]);
            kinds.push_back((*c)["type"].dump() + (*c)["grade"].dump());
            if ((*c)["check"] == true) checked.push_back(&o["rect"]);
        }
        const std::string& path = o["path"].get_ref<const std::string&>();
        // The pause button is there all through play: pressed as often as the rest, it would keep play away.
        if (auto c = components.find("Button"); c != components.end() && (*c)["interactable"] == true &&
                                                (path.find("PauseButton") == std::string::npos || Chance(0.2)))
            buttons.push_back(&o["rect"]);
        if (path.size() >= 10 && path.compare(path.size() - 10, 10, "RescueArea") == 0) rescueArea = &o["rect"];
    }
    const auto pick = [&](const std::vector<const nlohmann::ordered_json*>& from) -> const nlohmann::ordered_json& {
        // The list must not be empty, or the range would run from 0 to -1; callers test for that
        // first.
        return *from[static_cast<size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    };

    ++_figures.actions;
    // With items and buttons present, 35% of actions drag an item, 25% press a button, 10% tap an
    // item, 3% press Escape and 27% go anywhere. A branch with nothing to act on falls through:
    // without items a roll of 0.2 presses a button, and without buttons too it goes anywhere.
    const double roll = std::uniform_real_distribution<double>(0, 1)(_random);
    if (roll < 0.35 && !items.empty()) {
        // An item dragged onto another item (half the time one it merges with), into the rescue area (an item a
        // character asks for, when there is one, half the time) or anywhere.
        const size_t index = static_cast<size_t>(Between(0, static_cast<int>(items.size()) - 1));
        glm::vec2 from = InRect(*items[index]);
        const double where = std::uniform_real_distribution<double>(0, 1)(_random);
        // Stays the target when neither case below applies, including a roll for the rescue area
        // when there is none.
        glm::vec2 to = DragPoint();
        if (where < 0.4) {
            std::vector<const nlohmann::ordered_json*> equal;
            for (size_t i = 0; i < items.size(); ++i)
                if (i != index && kinds[i] == kinds[index]) equal.push_back(items[i]);
            // `equal` leaves out the dragged item, but `pick(items)` may return it, giving a short
            // drag within its own rectangle.
            to = InRect(!equal.empty() && Chance(0.5) ? pick(equal) : pick(items));
        } else if (where < 0.7 && rescueArea) {
            if (!checked.empty() && Chance(0.5)) from = InRect(pick(checked));
            to = InRect(*rescueArea);
        }
        PlanPress(frame, from, to, Chance(0.2) ? Between(1, 40) : 0, Between(1, 24), Between(0, 20));
    } else if (roll < 0.60 && !buttons.empty()) {
        const glm::vec2 at = InRect(pick(buttons));
        PlanPress(frame, at, at, Between(0, 8), 0, 0);
    } else if (roll >= 0.97) {
        // Tick tests the flags before the pointer fields, so the empty action and position are
        // never sent.
        _plan.push_back({frame, {}, {}, false, false, true});
        _nextAction = frame + 1;
    } else if (roll < 0.70 && !items.empty()) {
        const glm::vec2 at = InRect(pick(items));
        PlanPress(frame, at, at, Between(0, 12), 0, 0);
    } else {
        const double kind = std::uniform_real_distribution<double>(0, 1)(_random);
        const glm::vec2 from = RandomPoint();
        if (kind < 0.35)
            PlanPress(frame, from, from, Between(0, 10), 0, 0);
        else if (kind < 0.7)
            PlanPress(frame, from, DragPoint(), Between(0, 10), Between(1, 30), Between(0, 10));
        else if (kind < 0.85)
            // A long press with the finger trembling a little.
            PlanPress(frame, from, from + glm::vec2(Between(-15, 15), Between(-15, 15)), Between(30, 240),
                      Between(1, 5), Between(0, 60));
        else if (kind < 0.9) {
            // Down and up within the same frame.
            _plan.push_back({frame, engine::ePointerAction::Down, from});
            // Shares its frame with the Down, so Tick queues both before the game handles either.
            _plan.push_back({frame, engine::ePointerAction::Up, from});
            _nextAction = frame + 1;
        } else if (kind < 0.95) {
            // The mouse passing over without a press, or a release of a press that began outside the window.
            const glm::vec2 to = RandomPoint();
            const int moves = Between(1, 20);
            for (int i = 1; i <= moves; ++i)
                _plan.push_back({frame + i, engine::ePointerAction::Move,
                                 from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves))});
            // Pushed after the last move of the same frame, so the release follows it.
            if (Chance(0.3)) _plan.push_back({frame + moves, engine::ePointerAction::Up, to});
            _nextAction = frame + moves + 1;
        } else {
            // Another window takes the focus for a while (a press may be held then).
            if (Chance(0.3)) _plan.push_back({frame, engine::ePointerAction::Down, from});
            // With frame 100 and away 10, focus is lost at 101 and returns at 111, and Up follows
            // at 112. Up is sent whether or not a Down was.
            const int away = Between(1, 120);
            _plan.push_back({frame + 1, {}, {}, true});
            _plan.push_back({frame + 1 + away, {}, {}, false, true});
            _plan.push_back({frame + 2 + away, engine::ePointerAction::Up, from});
            _nextAction = frame + 3 + away;
        }
    }
    // A pause before the next action: mostly short, now and then long enough for the game to settle.
    _nextAction += Chance(0.06) ? Between(60, 420) : Between(0, 30);
}

// Findings are not part of the line; they are read through Figures().
std::string Monkey::Summary() const {
    return fmt::format(
        "monkey seed={} frames={} actions={} errors={} exceptions={} sticks={} longest_unready={:.2f}s "
        "levels_won={}",
        _seed, _figures.frames, _figures.actions, _figures.errors, _figures.exceptions, _figures.sticks,
        _figures.longestUnready, _figures.levelsWon);
}

void PrepareDataFolder(const std::filesystem::path& dataDir, int level) {
    const auto& settings = Define::SaveFileSettings::User();
    const std::filesystem::path file = dataDir / settings.path;
    // An existing save is left untouched, so `level` has no effect on it.
    if (std::filesystem::exists(file)) return;
    std::filesystem::create_directories(dataDir);
    const nlohmann::json player = {{"state",
                                    {{"name", "YOU"},
                                     {"token", 0},
                                     {"gameLevel", level},
                                     {"gameStage", 0},
                                     {"playerRank", 0},
                                     {"exp", 0},
                                     {"migrationVer", 0},
                                     {"tryLevelCount", 0}}}};
    userdata::SaveFile save(std::make_shared<userdata::PosixFileSystem>(), file, settings.password);
    // The player is stored as JSON text under a single key, not as separate entries.
    save.WriteString(Define::UserData::MustBeNotRename::JsonKey, player.dump());
}

}  // namespace monkey
