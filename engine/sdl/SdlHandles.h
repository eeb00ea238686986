#pragma once
// Owning handles for SDL objects (backend-internal: includes SDL).
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

#include "engine/sdl/PixelImage.h"

namespace engine::sdl {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;

// The surface's pixels as 0xAARRGGBB, converting other formats; empty when the conversion fails.
PixelImage ToPixelImage(SDL_Surface* surface);

// Keeps SDL_ttf initialised while alive (its init and quit are counted).
class TtfSession {
public:
    TtfSession();
    ~TtfSession() { TTF_Quit(); }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

// Keeps one SDL subsystem initialised while alive (SDL counts them).
class SubsystemSession {
public:
    // Raises BackendError with `what` and SDL's reason when the subsystem cannot start.
    SubsystemSession(Uint32 flags, const char* what);
    ~SubsystemSession() { SDL_QuitSubSystem(_flags); }
    SubsystemSession(const SubsystemSession&) = delete;
    SubsystemSession& operator=(const SubsystemSession&) = delete;

private:
    Uint32 _flags;
};

}  // namespace engine::sdl
