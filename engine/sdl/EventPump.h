#pragma once
// The window system's events turned into the game's: the mouse (or the first finger on a touch screen) is the
// one pointer, in reference pixels with y growing upward; Escape (or a phone's back button) is the Escape key;
// losing focus, being minimized or sent to the background is the app's pause notification and getting them back
// is its resume; closing the window or a quit request ends the run.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>

#include "engine/World.h"
#include "engine/sdl/Letterbox.h"

namespace engine::sdl {

// How window points land on the reference screen: window coordinates scale to renderer pixels (more than one
// on high-density displays), which hold the letterboxed reference screen.
struct PointerMapping {
    glm::vec2 windowSize{540.0f, 960.0f};
    glm::vec2 outputSize{540.0f, 960.0f};
    Letterbox letterbox = Letterbox::Fit(1080, 1920, 540, 960);

    glm::vec2 WindowToReference(glm::vec2 windowPoint) const {
        return letterbox.ToReference(windowPoint * outputSize / glm::max(windowSize, glm::vec2(1.0f)));
    }
    // Touch positions come normalized to the window, 0..1.
    glm::vec2 NormalizedToReference(glm::vec2 normalized) const {
        return letterbox.ToReference(normalized * outputSize);
    }
};

class SubsystemSession;

class EventPump {
public:
    // Starts SDL's event queue for as long as the pump lives; raises BackendError when it cannot.
    explicit EventPump(World& world);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Handles every queued event: pointer events go to the world's input, pause changes to its components.
    // True once a quit was asked for (it stays asked).
    bool Pump(const PointerMapping& mapping);
    bool Minimized() const { return _minimized; }
    // True once since the window's picture was damaged or lost (exposed, resized, shown again, the renderer
    // reset), so that the next frame is drawn even when it looks the same.
    bool TakeRepaint() { return std::exchange(_repaint, false); }

private:
    void Apply(const void* sdlEvent, const PointerMapping& mapping);
    World& _world;
    std::unique_ptr<SubsystemSession> _events;
    bool _focused = true;
    bool _minimized = false;
    bool _background = false;
    bool _paused = false;
    bool _quit = false;
    bool _repaint = false;
    bool _fingerDown = false;
    int64_t _finger = 0;
};

}  // namespace engine::sdl
