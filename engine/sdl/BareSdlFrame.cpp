/*
 * Measures plain SDL2 in two independent runs, one drawing a single frame into memory with the
 * software renderer and one clearing a real window until a time limit passes. Each run releases
 * what it created before it returns, and a failed setup gives 1.
 */
#include "engine/sdl/BareSdlFrame.h"

#include <SDL2/SDL.h>

#include <chrono>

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
    // Centred on the surface: 340 + 400 / 2 is 540, half of 1080, and 860 + 200 / 2 is 960, half
    // of 1920.
    const SDL_Rect r{340, 860, 400, 200};
    SDL_RenderFillRect(renderer, &r);
    SDL_RenderPresent(renderer);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}

int RunBareSdlLoop(double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool quit = false;
    while (!quit && std::chrono::steady_clock::now() < end) {
        // The whole queue is emptied each frame; the time limit is checked only between frames, so
        // the last one may overrun it.
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace engine::sdl
