#include "engine/sdl/SurfaceFill.h"

#include <cstdint>

namespace engine::sdl {

namespace {

// v / 255, truncated, for any product of two bytes, without a division.
uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

}  // namespace

bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
    const Uint32 format = surface->format->format;
    const bool withAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    if (!withAlpha && format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &surface->clip_rect, &r)) return true;
    const uint32_t a = color.a;
    const uint32_t keep = 255 - a;
    const uint32_t addRed = color.r * a / 255, addGreen = color.g * a / 255, addBlue = color.b * a / 255;
    // A surface without alpha keeps none: its top byte is written clear.
    const uint32_t alphaMask = withAlpha ? 0xFFu : 0u;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    // Kept apart from the rectangle, which stores to the pixels could otherwise be changing.
    const int width = r.w;
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * surface->pitch) + r.x;
        // Plain arithmetic on each channel, which the compiler turns into vector code.
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t pa = (Div255(keep * (p >> 24)) + a) & alphaMask;
            const uint32_t pr = Div255(keep * ((p >> 16) & 0xFFu)) + addRed;
            const uint32_t pg = Div255(keep * ((p >> 8) & 0xFFu)) + addGreen;
            const uint32_t pb = Div255(keep * (p & 0xFFu)) + addBlue;
            row[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
        }
    }
    return true;
}

}  // namespace engine::sdl
