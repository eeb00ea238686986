/*
 * Drains SDL's queue and turns each event into queued input for the world or into a flag the pump
 * keeps. Pointer positions go through the caller's mapping into reference pixels before they are
 * queued. After each event the focus, minimized and background flags are combined, and the world
 * hears of a pause or resume only when the result flips. A quit stays set, while a repaint request
 * lasts until the caller takes it.
 */
#include "engine/sdl/EventPump.h"

#include "engine/Input.h"
#include "engine/sdl/SdlHandles.h"

namespace engine::sdl {

namespace {

// Full screen at the desktop's own resolution, so that switching neither changes the display mode nor blanks it.
void ToggleFullScreen(SDL_Window* window) {
    // The window is looked up by the ID in the key event, and SDL answers null for an ID it does
    // not know.
    if (!window) return;
    // The desktop mode's flag has more than one bit and shares one with plain full screen, so the
    // whole mask is compared; a non-zero test would confuse the two modes.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

EventPump::EventPump(World& world) : _world(world) {
    // One pointer: touches are handled as touches and not repeated as mouse events, and the other way round.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    _events = std::make_unique<SubsystemSession>(SDL_INIT_EVENTS, "the event queue");
}

// Defined here because deleting the session needs its complete type, which the header only
// forward-declares.
EventPump::~EventPump() = default;

// A quit does not stop the loop: events queued behind it are still applied, in queue order. With
// an empty queue the call just returns the flag.
bool EventPump::Pump(const PointerMapping& mapping) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Apply(&e, mapping);
    return _quit;
}

// The untyped pointer keeps SDL's types out of the header; it must point to an SDL_Event, as Pump
// passes.
void EventPump::Apply(const void* sdlEvent, const PointerMapping& mapping) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Input& input = _world.System<Input>();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                // Not hidden and shown: windows report those while they are being set up.
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimized = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimized = false;
                    _repaint = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    _repaint = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            _repaint = true;
            break;
        // Either step of the transition sets the flag, so the pause goes out with the first to
        // arrive and the second changes nothing.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes from touches carry this ID; dropping them keeps a touch
            // from counting twice, as it also arrives as a finger event.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.QueuePointer(
                    e.type == SDL_MOUSEBUTTONDOWN ? ePointerAction::Down : ePointerAction::Up,
                    mapping.WindowToReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.QueuePointer(ePointerAction::Move, mapping.WindowToReference({static_cast<float>(e.motion.x),
                                                                                    static_cast<float>(e.motion.y)}));
            break;
        case SDL_KEYDOWN:
            // Held keys repeat; a press counts once.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                input.QueueKey(eKey::Escape);
            } else if (e.key.keysym.sym == SDLK_F11 ||
                       ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                        (e.key.keysym.mod & KMOD_ALT))) {
                ToggleFullScreen(SDL_GetWindowFromID(e.key.windowID));
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger owns the pointer until it lifts. If finger 1 presses, then finger
            // 2, and finger 1 lifts, the queue holds one Down and one Up; finger 2 stays ignored
            // until it presses anew.
            if (!_fingerDown) {
                _fingerDown = true;
                _finger = e.tfinger.fingerId;
                input.QueuePointer(ePointerAction::Down, mapping.NormalizedToReference({e.tfinger.x, e.tfinger.y}));
            }
            break;
        case SDL_FINGERMOTION:
            if (_fingerDown && e.tfinger.fingerId == _finger)
                input.QueuePointer(ePointerAction::Move, mapping.NormalizedToReference({e.tfinger.x, e.tfinger.y}));
            break;
        case SDL_FINGERUP:
            // The ID alone is not enough, since _finger keeps its old value after a lift.
            if (_fingerDown && e.tfinger.fingerId == _finger) {
                _fingerDown = false;
                input.QueuePointer(ePointerAction::Up, mapping.NormalizedToReference({e.tfinger.x, e.tfinger.y}));
            }
            break;
        default:
            break;
    }
    // Example: losing focus sends a pause, minimizing then sends nothing more, and restoring sends
    // nothing until focus is back too, which sends the resume.
    const bool paused = !_focused || _minimized || _background;
    if (paused != _paused) {
        _paused = paused;
        _world.NotifyApplicationPause(paused);
    }
}

}  // namespace engine::sdl
