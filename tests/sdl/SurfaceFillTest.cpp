// A translucent fill blended straight into a surface gives the very pixels SDL's software renderer gives, for
// the surfaces the game draws on (the offscreen picture and a window's own surface), whatever the colour and
// opacity, over pixels of every kind, clipped as the renderer clips.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sdl/SurfaceFill.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface of the format whose pixels run through all values of every channel.
Surface Patterned(Uint32 format) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 67, 41, 32, format));
    // The seed is the same on each call, so two surfaces of one format start out with identical
    // pixels, which the comparison of the two fills relies on. The unsigned arithmetic simply
    // wraps at 32 bits.
    uint32_t state = 12345;
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row is found on a
        // byte pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = state;
        }
    }
    return s;
}

// Copies row by row, leaving out any padding at the row ends, which is no part of the picture.
// Whole 32-bit words are kept, so the byte that RGB888 leaves unused is compared as well.
std::vector<uint32_t> PixelsOf(const SDL_Surface* s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

TEST(SurfaceFill, BlendsAsTheSoftwareRendererDoes) {
    const SDL_Color colours[] = {{0, 0, 0, 1},       {0, 0, 0, 128},   {255, 255, 255, 127}, {12, 200, 77, 254},
                                 {255, 0, 128, 200}, {90, 60, 30, 64}, {255, 255, 255, 0}};
    // The last rectangle hangs over three edges: on 67 by 41 pixels only columns 0 to 66 of rows
    // 30 to 40 remain, and with the clip below only columns 2 to 51 of rows 30 to 33.
    const SDL_Rect rects[] = {{0, 0, 67, 41}, {5, 3, 20, 30}, {-10, 30, 100, 50}};
    const SDL_Rect clip{2, 4, 50, 30};
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const SDL_Color& c : colours)
            for (const SDL_Rect& rect : rects)
                for (const bool clipped : {false, true}) {
                    Surface bySdl = Patterned(format);
                    Surface byHand = Patterned(format);
                    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.get());
                    ASSERT_NE(renderer, nullptr) << SDL_GetError();
                    if (clipped) SDL_RenderSetClipRect(renderer, &clip);
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                    SDL_RenderFillRect(renderer, &rect);
                    // SDL may queue draw calls, so the flush makes the fill reach the pixels
                    // before the renderer goes and they are read.
                    SDL_RenderFlush(renderer);
                    SDL_DestroyRenderer(renderer);
                    // BlendFill gets no clip as an argument, so it has to honour the surface's
                    // own; null opens that to the whole surface.
                    SDL_SetClipRect(byHand.get(), clipped ? &clip : nullptr);
                    ASSERT_TRUE(engine::sdl::BlendFill(byHand.get(), rect, c));
                    EXPECT_EQ(PixelsOf(byHand.get()), PixelsOf(bySdl.get()))
                        << SDL_GetPixelFormatName(format) << " colour " << int(c.r) << " " << int(c.g) << " "
                        << int(c.b) << " " << int(c.a) << " over " << rect.x << " " << rect.y << " " << rect.w << " x "
                        << rect.h << (clipped ? " clipped" : "");
                }
}

TEST(SurfaceFill, LeavesOtherFormatsToTheRenderer) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888));
    SDL_FillRect(s.get(), nullptr, 0x11223344u);
    EXPECT_FALSE(engine::sdl::BlendFill(s.get(), {0, 0, 8, 8}, {255, 0, 0, 128}));
    // The refusal must leave the surface untouched: all 8 * 8 = 64 words still hold the fill
    // value.
    EXPECT_EQ(PixelsOf(s.get()), std::vector<uint32_t>(64, 0x11223344u));
}

}  // namespace
