#pragma once
// Draws a frame's command list on an SDL renderer: bars, camera clears, pictures, fills, labels, particles.
// Backend-internal.
#include <vector>

#include "engine/sdl/DrawList.h"
#include "engine/sdl/TextureCache.h"

namespace engine::sdl {

class FrameRenderer {
public:
    FrameRenderer(SDL_Renderer* renderer, TextureCache& cache) : _renderer(renderer), _cache(cache) {}
    // `exact`: give every picture a texture of its drawn size (a frame that is saved).
    void Render(const std::vector<DrawCommand>& commands, const Letterbox& letterbox, bool exact);

private:
    void Picture(const DrawCommand& cmd);
    void Fill(const DrawCommand& cmd);
    void Label(const DrawCommand& cmd);
    void Particles(const DrawCommand& cmd);

    SDL_Renderer* _renderer;
    TextureCache& _cache;
    SDL_Rect _screen{};
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine::sdl
