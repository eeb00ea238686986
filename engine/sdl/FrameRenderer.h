#pragma once
// Draws a frame's command list on an SDL renderer: bars, camera clears, pictures, fills, labels, particles.
// Given the list on show, it redraws only where the two differ: each command's drawn bounds are known before
// anything is drawn, the lists are matched in order, and the bounds of what was added, dropped or drawn with a
// stand-in texture are redrawn, clipped to a few rectangles. Backend-internal.
#include <vector>

#include "engine/sdl/DamageRegion.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/TextureCache.h"

namespace engine::sdl {

// An axis-aligned box in output pixels.
struct PixelBounds {
    float minX, minY, maxX, maxY;
};

class FrameRenderer {
public:
    // With a `target` surface (the one the renderer draws on), unscaled untinted pictures are blitted onto it
    // directly from the cache's encoded surfaces, in order with the renderer's own drawing.
    FrameRenderer(SDL_Renderer* renderer, TextureCache& cache, SDL_Surface* target = nullptr);
    // Draws the list into its letterbox. `shown`: the list last drawn, when the target still shows it; only what
    // changed since is drawn again. `exact`: give every picture a texture of its drawn size (a frame that is
    // saved). Answers whether the whole output was drawn; Damage() says where it was drawn otherwise.
    bool Render(const DrawList& commands, const DrawList* shown, bool exact);
    const DamageRegion& Damage() const { return _damage; }
    // The surface drawn on when it changes (a window's surface after a resize).
    void SetTarget(SDL_Surface* target) { _target = target; }
    // Every frame drawn whole, as a reference for the partial redraws.
    void SetPartialRedraw(bool on) { _partial = on; }

private:
    // How one command is drawn, worked out before the frame is drawn.
    struct Plan {
        CachedTexture texture;
        // What the command may touch, in output pixels; empty when it draws nothing.
        SDL_Rect bounds{};
        // The exact copy's place, for pictures and labels at their texture's own size.
        SDL_Rect copy{};
        // A stretched label's place.
        SDL_FRect place{};
        bool exactCopy = false;
        // Drawn with a texture made for another size: the next frame draws it again with its own.
        bool standIn = false;
        // Scaled copies come out differently when clipped, so such a command is redrawn whole or not at all.
        bool clipSensitive = false;
        // An opaque exact copy over the whole screen.
        bool coversScreen = false;
        // A gradient drawn row by row into `copy`, keeping no picture.
        bool gradient = false;
    };

    // The last command that hides everything before it, 0 when there is none.
    size_t TopCover(const DrawList& commands) const;
    Plan PlanOf(const DrawCommand& cmd);
    void PlanPicture(const DrawCommand& cmd, Plan& plan);
    void PlanLabel(const DrawCommand& cmd, Plan& plan);
    void PlanParticles(const DrawCommand& cmd, Plan& plan);
    // Where the frame differs from the one on show, into `_damage`.
    void FindDamage(const DrawList& commands, const DrawList& shown);
    void DrawRegion(const DrawList& commands, const SDL_Rect& clip, bool bars);
    void Picture(const DrawCommand& cmd, const Plan& plan);
    void Gradient(const DrawCommand& cmd, const Plan& plan);
    void Fill(const DrawCommand& cmd);
    void Label(const DrawCommand& cmd, const Plan& plan);
    void Particles(const DrawCommand& cmd, const Plan& plan);
    // Rotated quads beyond this are not drawn: the software renderer's fixed-point geometry cannot hold them.
    bool Oversized(const PixelBounds& b) const;
    void StretchVisible(const CachedTexture& t, const PixelBounds& b, bool flipX, bool flipY, SDL_Color color);
    // Blits an encoded surface when there is a target and the picture needs no tint; false otherwise.
    bool Blit(const CachedTexture& t, SDL_Rect dst, SDL_Color color);

    SDL_Renderer* _renderer;
    TextureCache& _cache;
    SDL_Surface* _target;
    bool _software;
    bool _partial = true;
    SDL_Rect _screen{};
    SDL_Rect _clip{};
    // The command hiding everything before it this frame (TopCover).
    size_t _cover = 0;
    std::vector<Plan> _plans;
    // The plans of the list on show, matching it command for command.
    std::vector<Plan> _shownPlans;
    DamageRegion _damage;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine::sdl
