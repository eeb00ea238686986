#include "engine/sdl/BareSdlFrame.h"

#include <SDL2/SDL.h>

namespace engine::sdl {

int DrawBareSdlFrame() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        if (surface) SDL_FreeSurface(surface);
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 48, 77, 120, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 200, 0, 255);
    const SDL_Rect r{340, 860, 400, 200};
    SDL_RenderFillRect(renderer, &r);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}

}  // namespace engine::sdl
