/*
 * Turns SDL surfaces into plain ARGB images, and starts SDL_ttf and SDL subsystems in constructors
 * that throw BackendError on failure, so a session that failed to start never runs the matching
 * quit in its destructor.
 */
#include "engine/sdl/SdlHandles.h"

#include <algorithm>
#include <string>

#include "engine/sdl/BackendError.h"

namespace engine::sdl {

PixelImage ToPixelImage(SDL_Surface* surface) {
    SurfaceHandle converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return {};
    PixelImage image(converted->w, converted->h);
    SDL_LockSurface(converted.get());
    for (int y = 0; y < converted->h; ++y) {
        // SDL may pad its rows, so each one begins `pitch` bytes after the last, which can be more
        // than width * 4.
        const auto* row = static_cast<const uint8_t*>(converted->pixels) + static_cast<ptrdiff_t>(y) * converted->pitch;
        std::copy_n(reinterpret_cast<const uint32_t*>(row), converted->w, &image.At(0, y));
    }
    SDL_UnlockSurface(converted.get());
    return image;
}

TtfSession::TtfSession() {
    if (TTF_Init() != 0) throw BackendError(std::string("text rendering could not start: ") + TTF_GetError());
}

SubsystemSession::SubsystemSession(Uint32 flags, const char* what) : _flags(flags) {
    // Quit signals are the app's to handle, in every mode alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(flags) != 0) throw BackendError(std::string(what) + " could not start: " + SDL_GetError());
}

}  // namespace engine::sdl
