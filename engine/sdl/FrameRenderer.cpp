#include "engine/sdl/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/SurfaceFill.h"

namespace engine::sdl {

namespace {

// Commands looked at ahead in the list on show for one that matches the next command of the new list.
constexpr size_t kLookahead = 48;
// Pixels around a command's drawn box that it may still touch (rounding, filtering, antialiased edges).
constexpr int kMargin = 2;

SDL_Color ToColor(glm::vec4 c) {
    // Clamped before the conversion, because a value above 1 would wrap in eight bits: 1.2 gives
    // 306, which would be stored as 50. Within range, 0.5 gives 127.5 and rounds to 128.
    const auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A picture's side in whole pixels, kept within what an int holds.
int Side(float length) { return static_cast<int>(std::lround(std::min(length, 1.0e8f))); }

// A hundredth of a pixel of slack keeps float error in the corners from making an upright quad
// count as rotated.
bool Near(float a, float b) { return std::abs(a - b) < 0.01f; }

// An unrotated quad: top edge level and left edge upright.
bool AxisAligned(const Quad& q) {
    // Corners run top left, top right, bottom right, bottom left of the picture. Mirrored quads
    // pass as well, which is why Picture and CoversScreen also compare the direction of the edges.
    return Near(q[0].y, q[1].y) && Near(q[0].x, q[3].x) && Near(q[1].x, q[2].x) && Near(q[3].y, q[2].y);
}

PixelBounds BoundsOf(const Quad& q) {
    PixelBounds b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (const auto& p : q) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

bool Finite(const PixelBounds& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

// Off the screen, or not a place at all (a position gone to NaN or infinity).
bool Outside(const PixelBounds& b, const SDL_Rect& screen) {
    if (!Finite(b)) return true;
    return b.maxX < static_cast<float>(screen.x) || b.maxY < static_cast<float>(screen.y) ||
           b.minX > static_cast<float>(screen.x + screen.w) || b.minY > static_cast<float>(screen.y + screen.h);
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return {};
    return r;
}

// The whole pixels a box may touch on the screen, with a margin.
SDL_Rect Around(const PixelBounds& b, const SDL_Rect& screen) {
    if (Outside(b, screen)) return {};
    const float x0 = std::max(b.minX, static_cast<float>(screen.x));
    const float y0 = std::max(b.minY, static_cast<float>(screen.y));
    const float x1 = std::min(b.maxX, static_cast<float>(screen.x + screen.w));
    const float y1 = std::min(b.maxY, static_cast<float>(screen.y + screen.h));
    const int ix0 = static_cast<int>(std::floor(x0)) - kMargin;
    const int iy0 = static_cast<int>(std::floor(y0)) - kMargin;
    const int ix1 = static_cast<int>(std::ceil(x1)) + kMargin;
    const int iy1 = static_cast<int>(std::ceil(y1)) + kMargin;
    return Intersection({ix0, iy0, ix1 - ix0, iy1 - iy0}, screen);
}

SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

void AppendQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const Quad& q, SDL_Color color) {
    // Indices are shifted by the vertices already present, so many quads fit one draw call: the
    // second quad has base 4 and adds 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(vertices.size());
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < 4; ++i) vertices.push_back({{q[i].x, q[i].y}, color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, TextureCache& cache, SDL_Surface* target)
    : _renderer(renderer), _cache(cache), _target(target) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool FrameRenderer::Render(const DrawList& commands, const DrawList* shown, bool exact) {
    const Letterbox& letterbox = commands.Box();
    _cache.BeginFrame(exact);
    _screen = {static_cast<int>(std::lround(letterbox.offset.x)), static_cast<int>(std::lround(letterbox.offset.y)),
               static_cast<int>(std::lround(letterbox.referenceWidth * letterbox.scale)),
               static_cast<int>(std::lround(letterbox.referenceHeight * letterbox.scale))};
    _plans.resize(commands.Size());
    // Under an opaque fill over the whole screen (a fade's cover) nothing shows: it is neither drawn nor
    // prepared, however the scenes under it change.
    _cover = TopCover(commands);
    for (size_t i = 0; i < commands.Size(); ++i) _plans[i] = i < _cover ? Plan{} : PlanOf(commands[i]);
    _damage.Reset(_screen);
    bool whole = !_partial || !shown || shown->Size() != _shownPlans.size() || !shown->SameOutput(commands);
    if (!whole) {
        FindDamage(commands, *shown);
        // Past most of the screen, a few rectangles cost more than one pass over all of it.
        whole = _damage.Area() * 5 >= static_cast<long long>(_screen.w) * _screen.h * 3;
    }
    if (whole) {
        _damage.Reset(_screen);
        _damage.AddWhole();
        DrawRegion(commands, _screen, true);
    } else {
        for (const SDL_Rect& rect : _damage.Rects()) DrawRegion(commands, rect, false);
    }
    std::swap(_plans, _shownPlans);
    _cache.EndFrame();
    return whole;
}

size_t FrameRenderer::TopCover(const DrawList& commands) const {
    for (size_t i = commands.Size(); i-- > 0;) {
        const DrawCommand& cmd = commands[i];
        if (cmd.kind != eDrawKind::Fill || ToColor(cmd.color).a != 255 || !AxisAligned(cmd.quad)) continue;
        const PixelBounds b = BoundsOf(cmd.quad);
        if (b.minX <= static_cast<float>(_screen.x) && b.minY <= static_cast<float>(_screen.y) &&
            b.maxX >= static_cast<float>(_screen.x + _screen.w) && b.maxY >= static_cast<float>(_screen.y + _screen.h))
            return i;
    }
    return 0;
}

FrameRenderer::Plan FrameRenderer::PlanOf(const DrawCommand& cmd) {
    Plan plan;
    const int standIns = _cache.StandInCount();
    switch (cmd.kind) {
        case eDrawKind::Clear:
            plan.bounds = _screen;
            break;
        case eDrawKind::Picture:
            PlanPicture(cmd, plan);
            break;
        case eDrawKind::Fill: {
            const PixelBounds b = BoundsOf(cmd.quad);
            if (ToColor(cmd.color).a == 0 || (!AxisAligned(cmd.quad) && Oversized(b))) break;
            plan.bounds = Around(b, _screen);
            break;
        }
        case eDrawKind::Text:
            PlanLabel(cmd, plan);
            break;
        case eDrawKind::Particles:
            PlanParticles(cmd, plan);
            break;
    }
    plan.standIn = _cache.StandInCount() != standIns;
    return plan;
}

void FrameRenderer::PlanPicture(const DrawCommand& cmd, Plan& plan) {
    const Quad& q = cmd.quad;
    const PixelBounds b = BoundsOf(q);
    if (Outside(b, _screen)) return;
    const int w = Side(glm::length(q[1] - q[0]));
    const int h = Side(glm::length(q[3] - q[0]));
    if (w < 1 || h < 1) return;
    const SDL_Color c = ToColor(cmd.color);
    const bool upright = AxisAligned(q) && q[1].x >= q[0].x;
    if (upright && cmd.sprite.kind == eSpriteKind::VerticalGradient) {
        // A sky is a few colours a row: drawn directly, it needs no screen-sized picture.
        plan.gradient = true;
        plan.copy = {static_cast<int>(std::lround(b.minX)), static_cast<int>(std::lround(b.minY)), w, h};
        plan.bounds = Intersection(plan.copy, _screen);
        const SDL_Rect& r = plan.copy;
        plan.coversScreen = c.a == 255 && ToColor(cmd.sprite.color).a == 255 && ToColor(cmd.sprite.color2).a == 255 &&
                            r.x <= _screen.x && r.y <= _screen.y && r.x + r.w >= _screen.x + _screen.w &&
                            r.y + r.h >= _screen.y + _screen.h;
        return;
    }
    // A picture far larger than the screen gets a texture of twice the screen's size at most, stretched. Its
    // tint is part of the picture; only its opacity is left to the copy.
    const int limit = 2 * std::max(_screen.w, _screen.h);
    const float shrink = std::min(1.0f, static_cast<float>(limit) / static_cast<float>(std::max(w, h)));
    const CachedTexture t =
        _cache.Picture(cmd.sprite, std::max(1, static_cast<int>(static_cast<float>(w) * shrink)),
                       std::max(1, static_cast<int>(static_cast<float>(h) * shrink)), SDL_Color{c.r, c.g, c.b, 255});
    if (!t.texture && !t.surface) return;
    if (AxisAligned(q)) {
        if (q[1].x >= q[0].x && q[3].y >= q[0].y && t.width == w && t.height == h) {
            plan.texture = t;
            plan.exactCopy = true;
            plan.copy = {static_cast<int>(std::lround(b.minX)), static_cast<int>(std::lround(b.minY)), w, h};
            plan.bounds = Intersection(plan.copy, _screen);
            const SDL_Rect& r = plan.copy;
            plan.coversScreen = t.opaque && c.a == 255 && r.x <= _screen.x && r.y <= _screen.y &&
                                r.x + r.w >= _screen.x + _screen.w && r.y + r.h >= _screen.y + _screen.h;
            return;
        }
    } else if (Oversized(b)) {
        return;
    }
    plan.texture = t;
    plan.bounds = Around(b, _screen);
    plan.clipSensitive = true;
}

void FrameRenderer::PlanLabel(const DrawCommand& cmd, Plan& plan) {
    const PixelBounds b = BoundsOf(cmd.quad);
    if (!std::isfinite(cmd.fontPixels) || Outside(b, _screen)) return;
    const int pixels = static_cast<int>(std::lround(cmd.fontPixels));
    if (pixels < 1) return;
    float scale = 1;
    const CachedTexture t = _cache.Label(cmd.text, cmd.bold, cmd.alignment, pixels, ToColor(cmd.color), scale);
    if (!t.texture && !t.surface) return;
    const float w = static_cast<float>(t.width) * scale;
    const float h = static_cast<float>(t.height) * scale;
    const float x = cmd.alignment == eTextAlign::Left    ? b.minX
                    : cmd.alignment == eTextAlign::Right ? b.maxX - w
                                                         : (b.minX + b.maxX - w) * 0.5f;
    const float y = (b.minY + b.maxY - h) * 0.5f;
    plan.texture = t;
    if (scale == 1.0f) {
        plan.exactCopy = true;
        plan.copy = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t.width, t.height};
        plan.bounds = Intersection(plan.copy, _screen);
    } else {
        plan.place = {x, y, w, h};
        plan.bounds = Around({x, y, x + w, y + h}, _screen);
        plan.clipSensitive = true;
    }
}

void FrameRenderer::PlanParticles(const DrawCommand& cmd, Plan& plan) {
    float largest = 0;
    for (const ParticleQuad& p : cmd.particles) {
        const PixelBounds b = BoundsOf(p.quad);
        if (Outside(b, _screen) || Oversized(b)) continue;
        plan.bounds = UnionOf(plan.bounds, Around(b, _screen));
        largest = std::max(largest, glm::length(p.quad[1] - p.quad[0]));
    }
    if (plan.bounds.w <= 0 || !cmd.hasSprite || (_software && cmd.sprite.kind == eSpriteKind::RoundedRect)) return;
    const int side = std::max(1, static_cast<int>(std::lround(largest)));
    plan.texture = _cache.Picture(cmd.sprite, side, side);
    if (!plan.texture.texture && !plan.texture.surface) plan.bounds = {};
    plan.clipSensitive = true;
}

void FrameRenderer::FindDamage(const DrawList& commands, const DrawList& shown) {
    const size_t n = shown.Size();
    const size_t m = commands.Size();
    // The same drawing in both frames, drawn both times with its own textures.
    const auto same = [&](size_t i, size_t j) {
        const SDL_Rect& a = _shownPlans[i].bounds;
        const SDL_Rect& b = _plans[j].bounds;
        return !_shownPlans[i].standIn && !_plans[j].standIn && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
               shown[i] == commands[j];
    };
    size_t prefix = 0;
    while (prefix < n && prefix < m && same(prefix, prefix)) ++prefix;
    size_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && same(n - 1 - suffix, m - 1 - suffix)) ++suffix;
    // The rest is matched in order, so that a pixel outside the changed bounds has the same commands over it in
    // the same order in both frames.
    size_t i = prefix;
    for (size_t j = prefix; j < m - suffix; ++j) {
        const size_t end = std::min(n - suffix, i + kLookahead);
        size_t k = i;
        while (k < end && !same(k, j)) ++k;
        if (k == end) {
            _damage.Add(_plans[j].bounds);
            continue;
        }
        for (; i < k; ++i) _damage.Add(_shownPlans[i].bounds);
        i = k + 1;
    }
    for (; i < n - suffix; ++i) _damage.Add(_shownPlans[i].bounds);
    // A scaled copy that a region only cuts through is redrawn whole: the region grows to hold it.
    for (bool grew = !_damage.Empty(); grew;) {
        grew = false;
        for (const Plan& plan : _plans)
            if (plan.clipSensitive && _damage.Touches(plan.bounds) && !_damage.Contains(plan.bounds)) {
                _damage.Add(plan.bounds);
                grew = true;
            }
    }
}

void FrameRenderer::DrawRegion(const DrawList& commands, const SDL_Rect& clip, bool bars) {
    _clip = clip;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    if (bars) {
        // Black bars beside (or above and below) the screen.
        const Letterbox& letterbox = commands.Box();
        const int ow = letterbox.outputWidth, oh = letterbox.outputHeight;
        const SDL_Rect sides[4] = {{0, 0, _screen.x, oh},
                                   {_screen.x + _screen.w, 0, ow - _screen.x - _screen.w, oh},
                                   {0, 0, ow, _screen.y},
                                   {0, _screen.y + _screen.h, ow, oh - _screen.y - _screen.h}};
        for (const SDL_Rect& bar : sides)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(_renderer, &bar);
    }
    // A black screen where no camera clears it.
    if (_cover == 0 && (commands.Empty() || commands[0].kind != eDrawKind::Clear)) SDL_RenderFillRect(_renderer, &clip);
    SDL_RenderSetClipRect(_renderer, &clip);
    for (size_t i = 0; i < commands.Size(); ++i) {
        const DrawCommand& cmd = commands[i];
        const Plan& plan = _plans[i];
        if (!SDL_HasIntersection(&plan.bounds, &clip)) continue;
        switch (cmd.kind) {
            case eDrawKind::Clear: {
                // A backdrop picture filling the screen (a sky) hides the clear: one pass over the frame saved.
                if (i + 1 < commands.Size() && _plans[i + 1].coversScreen) break;
                const SDL_Color c = ToColor(cmd.color);
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
                SDL_RenderFillRect(_renderer, &clip);
                break;
            }
            case eDrawKind::Picture:
                Picture(cmd, plan);
                break;
            case eDrawKind::Fill:
                Fill(cmd);
                break;
            case eDrawKind::Text:
                Label(cmd, plan);
                break;
            case eDrawKind::Particles:
                Particles(cmd, plan);
                break;
        }
    }
}

void FrameRenderer::Picture(const DrawCommand& cmd, const Plan& plan) {
    if (plan.gradient) {
        Gradient(cmd, plan);
        return;
    }
    const Quad& q = cmd.quad;
    // The tint's colour is in the picture; its opacity is the copy's.
    const SDL_Color c{255, 255, 255, ToColor(cmd.color).a};
    if (plan.exactCopy && Blit(plan.texture, plan.copy, c)) return;
    CachedTexture t = plan.texture;
    t.texture = _cache.TextureOf(t);
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    SDL_SetTextureBlendMode(t.texture, t.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (plan.exactCopy) {
        SDL_RenderCopy(_renderer, t.texture, nullptr, &plan.copy);
        return;
    }
    if (AxisAligned(q)) {
        StretchVisible(t, BoundsOf(q), q[1].x < q[0].x, q[3].y < q[0].y, c);
        return;
    }
    // Geometry is faded by its vertices.
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    _vertices.clear();
    _indices.clear();
    AppendQuad(_vertices, _indices, q, c);
    SDL_RenderGeometry(_renderer, t.texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

void FrameRenderer::Gradient(const DrawCommand& cmd, const Plan& plan) {
    const SDL_Rect& r = plan.copy;
    const bool flipY = cmd.quad[3].y < cmd.quad[0].y;
    const glm::vec4 top = flipY ? cmd.sprite.color2 : cmd.sprite.color;
    const glm::vec4 bottom = flipY ? cmd.sprite.color : cmd.sprite.color2;
    const auto tinted = [&](glm::vec4 v) {
        return ToColor(glm::vec4(glm::vec3(v) * glm::vec3(cmd.color), v.a * cmd.color.a));
    };
    if (!_software) {
        // A card interpolates the colours between the corners for free.
        const SDL_Color t = tinted(top), b = tinted(bottom);
        const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
        const float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
        _vertices = {{{x0, y0}, t, {0, 0}}, {{x1, y0}, t, {1, 0}}, {{x1, y1}, b, {1, 1}}, {{x0, y1}, b, {0, 1}}};
        _indices = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), 4, _indices.data(), 6);
        return;
    }
    const SDL_Rect span = Intersection(r, _clip);
    if (span.w <= 0 || span.h <= 0) return;
    // Opaque rows are filled straight into the target, in order with what the renderer has queued.
    const bool direct = _target && tinted(top).a == 255 && tinted(bottom).a == 255;
    if (direct) {
        SDL_RenderFlush(_renderer);
        SDL_SetClipRect(_target, &_clip);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    for (int y = span.y; y < span.y + span.h; ++y) {
        // The row's colour as a picture of the gradient at this size would have it.
        const float t = (static_cast<float>(y - r.y) + 0.5f) / static_cast<float>(r.h);
        const SDL_Color c = tinted(glm::mix(cmd.sprite.color, cmd.sprite.color2, flipY ? 1.0f - t : t));
        const SDL_Rect line{span.x, y, span.w, 1};
        if (direct) {
            SDL_FillRect(_target, &line, SDL_MapRGBA(_target->format, c.r, c.g, c.b, 255));
        } else {
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(_renderer, &line);
        }
    }
}

bool FrameRenderer::Oversized(const PixelBounds& b) const {
    // Measured on the bounding box: a 540 x 960 screen allows 7680 pixels either way.
    const float limit = 8.0f * static_cast<float>(std::max(_screen.w, _screen.h));
    return b.maxX - b.minX > limit || b.maxY - b.minY > limit;
}

// The two whole-picture copies rely on the tint and blend mode Picture has set on the texture; the
// partly visible path resets them and carries the tint in its vertices.
void FrameRenderer::StretchVisible(const CachedTexture& t, const PixelBounds& b, bool flipX, bool flipY,
                                   SDL_Color color) {
    const float bw = b.maxX - b.minX;
    const float bh = b.maxY - b.minY;
    const float x0 = std::max(b.minX, static_cast<float>(_screen.x));
    const float y0 = std::max(b.minY, static_cast<float>(_screen.y));
    const float x1 = std::min(b.maxX, static_cast<float>(_screen.x + _screen.w));
    const float y1 = std::min(b.maxY, static_cast<float>(_screen.y + _screen.h));
    if (x1 <= x0 || y1 <= y0 || bw <= 0 || bh <= 0) return;
    // Exact float comparison works here, because max and min return one of their arguments
    // unchanged: equality means that nothing was cut off.
    if (x0 == b.minX && y0 == b.minY && x1 == b.maxX && y1 == b.maxY) {
        const SDL_FRect dst{b.minX, b.minY, bw, bh};
        if (!flipX && !flipY) {
            SDL_RenderCopyF(_renderer, t.texture, nullptr, &dst);
            return;
        }
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(_renderer, t.texture, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Partly off the screen: the software renderer would stretch the whole picture into a scratch surface
    // first, so only the visible part is drawn, as a quad whose texture coordinates say which part that is.
    const auto u = [&](float x) { return flipX ? (b.maxX - x) / bw : (x - b.minX) / bw; };
    // With the screen's left edge at 0, a picture 400 wide starting at x -100 is cut at x 0: u is
    // 100 / 400 = 0.25 there, or (300 - 0) / 400 = 0.75 when mirrored.
    const auto v = [&](float y) { return flipY ? (b.maxY - y) / bh : (y - b.minY) / bh; };
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    _vertices = {{{x0, y0}, color, {u(x0), v(y0)}},
                 {{x1, y0}, color, {u(x1), v(y0)}},
                 {{x1, y1}, color, {u(x1), v(y1)}},
                 {{x0, y1}, color, {u(x0), v(y1)}}};
    _indices = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, t.texture, _vertices.data(), 4, _indices.data(), 6);
}

bool FrameRenderer::Blit(const CachedTexture& t, SDL_Rect dst, SDL_Color color) {
    if (!_target || !t.surface || color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255) return false;
    // What the renderer has queued lands first.
    SDL_RenderFlush(_renderer);
    SDL_SetClipRect(_target, &_clip);
    SDL_BlitSurface(t.surface, nullptr, _target, &dst);
    return true;
}

void FrameRenderer::Fill(const DrawCommand& cmd) {
    const PixelBounds b = BoundsOf(cmd.quad);
    const SDL_Color c = ToColor(cmd.color);
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (AxisAligned(cmd.quad)) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        // Only the part on the screen, so that any size stays within the renderer's integer rectangles.
        const float x0 = std::max(b.minX, static_cast<float>(_screen.x));
        const float y0 = std::max(b.minY, static_cast<float>(_screen.y));
        const float x1 = std::min(b.maxX, static_cast<float>(_screen.x + _screen.w));
        const float y1 = std::min(b.maxY, static_cast<float>(_screen.y + _screen.h));
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        if (r.w <= 0 || r.h <= 0) return;
        // A translucent fill over whole pixels (a fade) is blended straight into the target, in order with what
        // the renderer has queued.
        if (_target && c.a != 255 && std::floor(x0) == x0 && std::floor(y0) == y0 && std::floor(x1) == x1 &&
            std::floor(y1) == y1) {
            SDL_RenderFlush(_renderer);
            SDL_SetClipRect(_target, &_clip);
            const SDL_Rect whole{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                 static_cast<int>(y1 - y0)};
            if (BlendFill(_target, whole, c)) return;
        }
        SDL_RenderFillRectF(_renderer, &r);
        return;
    }
    _vertices.clear();
    _indices.clear();
    AppendQuad(_vertices, _indices, cmd.quad, c);
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

void FrameRenderer::Label(const DrawCommand& cmd, const Plan& plan) {
    const SDL_Color c = ToColor(cmd.color);
    if (plan.exactCopy && Blit(plan.texture, plan.copy, SDL_Color{255, 255, 255, c.a})) return;
    SDL_Texture* texture = _cache.TextureOf(plan.texture);
    if (!texture) return;
    SDL_SetTextureAlphaMod(texture, c.a);
    if (plan.exactCopy)
        SDL_RenderCopy(_renderer, texture, nullptr, &plan.copy);
    else
        SDL_RenderCopyF(_renderer, texture, nullptr, &plan.place);
}

void FrameRenderer::Particles(const DrawCommand& cmd, const Plan& plan) {
    // A software renderer maps pictures onto quads many times slower than it fills them; a rounded tile as
    // small as a particle is drawn there as a plain piece of its colour (its corners are a pixel or two).
    SDL_Texture* texture = _cache.TextureOf(plan.texture);
    const glm::vec4 tint = cmd.hasSprite && !texture ? cmd.sprite.color : glm::vec4(1.0f);
    _vertices.clear();
    _indices.clear();
    bool opaque = true;
    for (const ParticleQuad& p : cmd.particles) {
        if (Outside(BoundsOf(p.quad), _screen) || Oversized(BoundsOf(p.quad))) continue;
        const SDL_Color c = ToColor(p.color * tint);
        opaque = opaque && c.a == 255;
        AppendQuad(_vertices, _indices, p.quad, c);
    }
    if (_indices.empty()) return;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Opaque plain pieces need no blending, which the software renderer fills far faster still.
    SDL_SetRenderDrawBlendMode(_renderer, !texture && opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

}  // namespace engine::sdl
