/*
 * Builds SDL events by hand and pushes them into the queue, where the same polling that reads real
 * input finds them. Each method starts from a zeroed event, fills in the fields for its kind and
 * hands it to Push, whose answer it returns.
 */
#include "engine/sdl/EventInjector.h"

#include <SDL2/SDL.h>

namespace engine::sdl {

namespace {

// SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
// number on failure, so only 1 counts as success.
bool Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&e) == 1;
}

}  // namespace

bool EventInjector::Window(eWindowSignal signal) {
    SDL_Event e{};
    // Quit and the background changes are event types of their own and return at once; the
    // remaining signals share SDL_WINDOWEVENT and differ in its event field.
    switch (signal) {
        case eWindowSignal::Quit:
            e.type = SDL_QUIT;
            return Push(e);
        case eWindowSignal::EnterBackground:
            e.type = SDL_APP_DIDENTERBACKGROUND;
            return Push(e);
        case eWindowSignal::EnterForeground:
            e.type = SDL_APP_DIDENTERFOREGROUND;
            return Push(e);
        default:
            break;
    }
    e.type = SDL_WINDOWEVENT;
    switch (signal) {
        case eWindowSignal::FocusLost:
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case eWindowSignal::FocusGained:
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case eWindowSignal::Minimized:
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case eWindowSignal::Restored:
            e.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
        // Close is the one signal left at this point.
        default:
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
    }
    return Push(e);
}

bool EventInjector::Mouse(ePointerAction action, glm::vec2 windowPoint) {
    SDL_Event e{};
    // The fraction is cut off, so 10.9 becomes 10. The device id stays 0, which EventPump does not
    // take for a mouse made from touches.
    const int x = static_cast<int>(windowPoint.x);
    const int y = static_cast<int>(windowPoint.y);
    if (action == ePointerAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = action == ePointerAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == ePointerAction::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return Push(e);
}

bool EventInjector::Finger(ePointerAction action, glm::vec2 normalized, int64_t fingerId) {
    SDL_Event e{};
    e.type = action == ePointerAction::Down ? SDL_FINGERDOWN
             : action == ePointerAction::Up ? SDL_FINGERUP
                                            : SDL_FINGERMOTION;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = normalized.x;
    e.tfinger.y = normalized.y;
    e.tfinger.pressure = 1.0f;
    return Push(e);
}

bool EventInjector::Key(eKey key, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    // EventPump ignores a press marked as a repeat.
    e.key.repeat = repeat ? 1 : 0;
    switch (key) {
        case eKey::Escape:
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            e.key.keysym.sym = SDLK_ESCAPE;
            break;
    }
    return Push(e);
}

}  // namespace engine::sdl
