#pragma once
// Draws a frame's command list on an SDL renderer: bars, camera clears, pictures, fills, labels, particles.
// Backend-internal.
#include <vector>

#include "engine/sdl/DrawList.h"
#include "engine/sdl/TextureCache.h"

namespace engine::sdl {

// An axis-aligned box in output pixels.
struct PixelBounds {
    float minX, minY, maxX, maxY;
};

class FrameRenderer {
public:
    // With a `target` surface (the offscreen renderer's), unscaled untinted pictures are blitted onto it
    // directly from the cache's encoded surfaces, in order with the renderer's own drawing.
    FrameRenderer(SDL_Renderer* renderer, TextureCache& cache, SDL_Surface* target = nullptr);
    // Draws the list into its letterbox. `exact`: give every picture a texture of its drawn size (a frame that is
    // saved).
    void Render(const DrawList& commands, bool exact);

private:
    void Picture(const DrawCommand& cmd);
    // The texture a picture command draws with, and the size it is drawn at.
    CachedTexture PictureTexture(const DrawCommand& cmd, int& width, int& height);
    // True when the command copies opaque pixels one to one over the whole screen: what is under it is never seen.
    bool CoversScreen(const DrawCommand& cmd);
    void Fill(const DrawCommand& cmd);
    void Label(const DrawCommand& cmd);
    void Particles(const DrawCommand& cmd);
    // Rotated quads beyond this are not drawn: the software renderer's fixed-point geometry cannot hold them.
    bool Oversized(const PixelBounds& b) const;
    void StretchVisible(const CachedTexture& t, const PixelBounds& b, bool flipX, bool flipY, SDL_Color color);
    // Blits an encoded surface when there is a target and the picture needs no tint; false otherwise.
    bool Blit(const CachedTexture& t, SDL_Rect dst, SDL_Color color);

    SDL_Renderer* _renderer;
    TextureCache& _cache;
    SDL_Surface* _target;
    bool _software;
    SDL_Rect _screen{};
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine::sdl
