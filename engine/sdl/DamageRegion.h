#pragma once
// The parts of the screen a frame changes, as a few rectangles in output pixels: a rectangle added is merged with
// any it touches, and with its nearest neighbour once there are too many, so that a frame redraws a handful of
// regions at most. Redrawing a region is a whole recomposition of what lies there, so overlapping rectangles
// cost time, never correctness. Backend-internal.
#include <SDL2/SDL_rect.h>

#include <vector>

namespace engine::sdl {

class DamageRegion {
public:
    static constexpr size_t kMostRects = 6;

    // Starts an empty region inside `bounds` (the screen); rectangles are clipped to it.
    void Reset(const SDL_Rect& bounds);
    void Add(SDL_Rect rect);
    // The whole screen changed.
    void AddWhole() { Add(_bounds); }
    bool Empty() const { return _rects.empty(); }
    // True when `rect` lies inside one of the rectangles, so that drawing it clipped to that one loses nothing.
    bool Contains(const SDL_Rect& rect) const;
    bool Touches(const SDL_Rect& rect) const;
    // Pixels covered, counting overlaps twice.
    long long Area() const;
    const SDL_Rect& Bounds() const { return _bounds; }
    const std::vector<SDL_Rect>& Rects() const { return _rects; }

private:
    void MergeInto(size_t keep, size_t drop);

    SDL_Rect _bounds{};
    std::vector<SDL_Rect> _rects;
};

}  // namespace engine::sdl
