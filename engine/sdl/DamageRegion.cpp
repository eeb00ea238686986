/*
 * Keeps a frame's changed areas as a short list of rectangles clipped to the bounds. Reset must
 * come first, as with zero-sized bounds Add drops every rectangle. Add merges pairs until none is
 * worth merging, then joins the cheapest pair while more than kMostRects remain. The queries only
 * read that list.
 */
#include "engine/sdl/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace engine::sdl {

namespace {

long long AreaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Touching or overlapping, or so close that one rectangle over both costs hardly more than the two.
bool WorthMerging(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_HasIntersection(&a, &b)) return true;
    // The allowance is 1024 pixels of extra area: two 10 x 10 rectangles side by side still merge
    // across a gap of 102, since 122 * 10 = 1220 is within 200 + 1024.
    return AreaOf(UnionOf(a, b)) <= AreaOf(a) + AreaOf(b) + 32 * 32;
}

}  // namespace

void DamageRegion::Reset(const SDL_Rect& bounds) {
    _bounds = bounds;
    _rects.clear();
}

void DamageRegion::Add(SDL_Rect rect) {
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&rect, &_bounds, &clipped)) return;
    _rects.push_back(clipped);
    // The new rectangle may swallow others, and the grown one others again.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i + 1 < _rects.size() && !merged; ++i)
            for (size_t k = i + 1; k < _rects.size(); ++k)
                if (WorthMerging(_rects[i], _rects[k])) {
                    MergeInto(i, k);
                    merged = true;
                    break;
                }
    }
    while (_rects.size() > kMostRects) {
        size_t bestI = 0, bestK = 1;
        long long bestGrowth = std::numeric_limits<long long>::max();
        for (size_t i = 0; i + 1 < _rects.size(); ++i)
            for (size_t k = i + 1; k < _rects.size(); ++k) {
                const long long growth = AreaOf(UnionOf(_rects[i], _rects[k])) - AreaOf(_rects[i]) - AreaOf(_rects[k]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestK = k;
                }
            }
        // The joined rectangle is not tested against the others here, so rectangles may overlap
        // until the next Add merges them.
        MergeInto(bestI, bestK);
    }
}

void DamageRegion::MergeInto(size_t keep, size_t drop) {
    _rects[keep] = UnionOf(_rects[keep], _rects[drop]);
    // Callers pass keep < drop, so erasing does not shift the kept rectangle.
    _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(drop));
}

bool DamageRegion::Contains(const SDL_Rect& rect) const {
    return std::any_of(_rects.begin(), _rects.end(), [&](const SDL_Rect& r) {
        // A rectangle that lies across two neighbours answers false, even when together they cover
        // it.
        return rect.x >= r.x && rect.y >= r.y && rect.x + rect.w <= r.x + r.w && rect.y + rect.h <= r.y + r.h;
    });
}

bool DamageRegion::Touches(const SDL_Rect& rect) const {
    return std::any_of(_rects.begin(), _rects.end(), [&](const SDL_Rect& r) { return SDL_HasIntersection(&rect, &r); });
}

long long DamageRegion::Area() const {
    long long area = 0;
    for (const SDL_Rect& r : _rects) area += AreaOf(r);
    return area;
}

}  // namespace engine::sdl
