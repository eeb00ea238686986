#pragma once
// A translucent colour blended over a rectangle of a 32-bit surface with the software renderer's own arithmetic
// (straight alpha, each product divided by 255 and truncated), so that either way gives the same pixels, but a
// few table lookups a pixel instead of the renderer's per-channel multiplications: a fade over the whole screen
// becomes cheap. Backend-internal.
#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_surface.h>

namespace engine::sdl {

// Blends `color` over `rect`, clipped to the surface's clip rectangle. False, with nothing drawn, when the
// surface's pixels are neither ARGB8888 nor XRGB8888.
bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

}  // namespace engine::sdl
