/*
 * Keeps a list of keyed notices, each with an expiry on the unscaled clock, and raises a revision
 * count whenever a post, clear or expiry touches the list.
 */
#include "common/PlayerNotices.h"

#include <algorithm>

void PlayerNotices::Post(const std::string& key, std::string text, double seconds) {
    // A 3-second notice posted at 10 goes at the first Update that reads 13 or later; kForever is
    // stored as is, not added to the clock.
    const double until = seconds == engine::Time::kForever ? seconds : _world.GetTime().UnscaledTime() + seconds;
    auto it = std::find_if(_shown.begin(), _shown.end(), [&](const Notice& n) { return n.key == key; });
    if (it == _shown.end())
        _shown.push_back({key, std::move(text), until});
    else
        *it = {key, std::move(text), until};
    // Reposting a key restarts its time in place and counts as a change, even with identical text.
    ++_revision;
}

void PlayerNotices::Clear(const std::string& key) {
    if (std::erase_if(_shown, [&](const Notice& n) { return n.key == key; }) > 0) ++_revision;
}

bool PlayerNotices::IsShown(const std::string& key) const {
    return std::any_of(_shown.begin(), _shown.end(), [&](const Notice& n) { return n.key == key; });
}

void PlayerNotices::Tick(engine::eFramePhase phase) {
    if (phase != engine::eFramePhase::Update) return;
    const double now = _world.GetTime().UnscaledTime();
    if (std::erase_if(_shown, [&](const Notice& n) { return n.until <= now; }) > 0) ++_revision;
}

double PlayerNotices::IdleFor() const {
    double soonest = engine::Time::kForever;
    const double now = _world.GetTime().UnscaledTime();
    // An overdue notice gives 0, not a negative wait.
    for (const Notice& n : _shown) soonest = std::min(soonest, std::max(0.0, n.until - now));
    return soonest;
}
