#pragma once
// Failures the player must know about, such as a save that cannot be written or a damaged save that was set
// aside, kept per world so that any subsystem can post one and the resident notice (ui/PlayerNoticeBanner) shows
// it over every screen. A notice stays until it is cleared, or for a number of unscaled seconds. Posting logs
// nothing: the poster writes its own log line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"

class PlayerNotices : public engine::WorldSystem {
public:
    struct Notice {
        // Who posted it, so that the poster can replace or clear its own ("save", "prefs" ...).
        std::string key;
        std::string text;
        // Unscaled time at which it goes; Time::kForever while it stays until cleared.
        double until = engine::Time::kForever;
    };

    explicit PlayerNotices(engine::World& world) : _world(world) {}
    static PlayerNotices& Of(engine::World& world) { return world.System<PlayerNotices>(); }

    // Shows `text` under `key`, for `seconds` of unscaled time or until cleared; a key already shown gets the new
    // text (and time) in its place.
    void Post(const std::string& key, std::string text, double seconds = engine::Time::kForever);
    void Clear(const std::string& key);
    bool IsShown(const std::string& key) const;
    // Oldest first.
    const std::vector<Notice>& Shown() const { return _shown; }
    // Goes up with every change, so that a view can tell when to redraw.
    uint64_t Revision() const { return _revision; }

    void Tick(engine::eFramePhase phase) override;
    double IdleFor() const override;

private:
    engine::World& _world;
    std::vector<Notice> _shown;
    uint64_t _revision = 0;
};
