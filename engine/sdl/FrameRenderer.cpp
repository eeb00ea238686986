/*
 * Turns a list of draw commands into SDL calls in list order, so later commands cover earlier
 * ones. Render first fixes _screen, the letterbox in whole pixels; the culling, clipping and size
 * limits of the other methods read it, so it must be set before they run. A command then takes a
 * direct surface copy, a rectangle or a pair of triangles, depending on its tint, rotation and how
 * much of it is visible. Textures are requested between the cache's BeginFrame and EndFrame, and
 * the vertex and index buffers are scratch space refilled by each use.
 */
#include "engine/sdl/FrameRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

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

// Off the screen, or not a place at all (a position gone to NaN or infinity).
bool Outside(const PixelBounds& b, const SDL_Rect& screen) {
    if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY))
        return true;
    // A box that only touches the screen's edge is not outside; the rectangle paths drop it later,
    // when its visible width or height comes out as 0.
    return b.maxX < static_cast<float>(screen.x) || b.maxY < static_cast<float>(screen.y) ||
           b.minX > static_cast<float>(screen.x + screen.w) || b.minY > static_cast<float>(screen.y + screen.h);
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

void FrameRenderer::Render(const DrawList& commands, bool exact) {
    const Letterbox& letterbox = commands.Box();
    // Has to come before the loop's first Clear, since CoversScreen already asks the cache for a
    // texture there.
    _cache.BeginFrame(exact);
    _screen = {static_cast<int>(std::lround(letterbox.offset.x)), static_cast<int>(std::lround(letterbox.offset.y)),
               static_cast<int>(std::lround(letterbox.referenceWidth * letterbox.scale)),
               static_cast<int>(std::lround(letterbox.referenceHeight * letterbox.scale))};
    // Black bars beside (or above and below) the screen, and a black screen when no camera clears it.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    const int ow = letterbox.outputWidth, oh = letterbox.outputHeight;
    // The bars lie outside _screen, so they are painted before the clip is narrowed to it. A 1080
    // x 1920 reference in a 1000 x 960 output has scale 0.5: the screen is 540 wide at x 230, both
    // side bars are 230 wide, and the other two have height 0 and are skipped.
    const SDL_Rect bars[4] = {{0, 0, _screen.x, oh},
                              {_screen.x + _screen.w, 0, ow - _screen.x - _screen.w, oh},
                              {0, 0, ow, _screen.y},
                              {0, _screen.y + _screen.h, ow, oh - _screen.y - _screen.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(_renderer, &bar);
    // Not needed when a Clear comes first, as that command, or the picture hiding it, paints the
    // whole screen.
    if (commands.Empty() || commands[0].kind != eDrawKind::Clear) SDL_RenderFillRect(_renderer, &_screen);
    SDL_RenderSetClipRect(_renderer, &_screen);
    for (size_t i = 0; i < commands.Size(); ++i) {
        const DrawCommand& cmd = commands[i];
        switch (cmd.kind) {
            case eDrawKind::Clear: {
                // A backdrop picture filling the screen (a sky) hides the clear: one pass over the frame saved.
                if (i + 1 < commands.Size() && CoversScreen(commands[i + 1])) break;
                const SDL_Color c = ToColor(cmd.color);
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                // Alpha is fixed at 255, so a clear leaves opaque pixels whatever alpha the
                // command carries.
                SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
                SDL_RenderFillRect(_renderer, &_screen);
                break;
            }
            case eDrawKind::Picture:
                Picture(cmd);
                break;
            case eDrawKind::Fill:
                Fill(cmd);
                break;
            case eDrawKind::Text:
                Label(cmd);
                break;
            case eDrawKind::Particles:
                Particles(cmd);
                break;
        }
    }
    _cache.EndFrame();
}

// Sides are measured along the quad's edges, so a rotated picture asks for the same size as an
// upright one. The drawn size goes out through w and h even when the texture is made smaller,
// which lets callers compare the two and see whether a one-to-one copy is possible. A picture off
// the screen, or with a side that rounds to 0, gives an empty texture.
CachedTexture FrameRenderer::PictureTexture(const DrawCommand& cmd, int& w, int& h) {
    const Quad& q = cmd.quad;
    w = h = 0;
    if (Outside(BoundsOf(q), _screen)) return {};
    w = Side(glm::length(q[1] - q[0]));
    h = Side(glm::length(q[3] - q[0]));
    if (w < 1 || h < 1) return {};
    // A picture far larger than the screen gets a texture of twice the screen's size at most, stretched.
    const int limit = 2 * std::max(_screen.w, _screen.h);
    // Both sides shrink by one factor to keep the proportions. On a 540 x 960 screen the limit is
    // 1920, so a 3840 x 960 picture gets a 1920 x 480 texture; a very thin side is held at 1.
    const float shrink = std::min(1.0f, static_cast<float>(limit) / static_cast<float>(std::max(w, h)));
    return _cache.Picture(cmd.sprite, std::max(1, static_cast<int>(static_cast<float>(w) * shrink)),
                          std::max(1, static_cast<int>(static_cast<float>(h) * shrink)));
}

// When in doubt this answers false, which costs one extra fill; a wrong true would leave old
// pixels showing where the clear was skipped.
bool FrameRenderer::CoversScreen(const DrawCommand& cmd) {
    if (cmd.kind != eDrawKind::Picture || ToColor(cmd.color).a != 255) return false;
    const Quad& q = cmd.quad;
    if (!AxisAligned(q) || q[1].x < q[0].x || q[3].y < q[0].y) return false;
    int w = 0, h = 0;
    const CachedTexture t = PictureTexture(cmd, w, h);
    // Only the exact copy below is known to reach every pixel; a stretched texture may leave an edge.
    if (!t.texture || !t.opaque || t.width != w || t.height != h) return false;
    const PixelBounds b = BoundsOf(q);
    // Rounded exactly as Picture rounds its destination, so the test is about the pixels the copy
    // will fill.
    const int x = static_cast<int>(std::lround(b.minX));
    const int y = static_cast<int>(std::lround(b.minY));
    return x <= _screen.x && y <= _screen.y && x + w >= _screen.x + _screen.w && y + h >= _screen.y + _screen.h;
}

void FrameRenderer::Picture(const DrawCommand& cmd) {
    const Quad& q = cmd.quad;
    int w = 0, h = 0;
    const CachedTexture t = PictureTexture(cmd, w, h);
    if (!t.texture) return;
    const SDL_Color c = ToColor(cmd.color);
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    // Blending is left out only when neither the texture nor the tint lets anything show through.
    SDL_SetTextureBlendMode(t.texture, t.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (AxisAligned(q)) {
        const bool flipX = q[1].x < q[0].x;
        const bool flipY = q[3].y < q[0].y;
        const PixelBounds b = BoundsOf(q);
        // A texture of exactly the drawn size goes to whole pixels unscaled, which keeps it sharp.
        // Blit is tried first, and the renderer's copy takes over when it declines.
        if (!flipX && !flipY && t.width == w && t.height == h) {
            const SDL_Rect dst{static_cast<int>(std::lround(b.minX)), static_cast<int>(std::lround(b.minY)), w, h};
            if (!Blit(t, dst, c)) SDL_RenderCopy(_renderer, t.texture, nullptr, &dst);
            return;
        }
        StretchVisible(t, b, flipX, flipY, c);
        return;
    }
    // A rotated quad is not cut to the screen the way StretchVisible cuts an upright one, so its
    // full extent has to fit the limit.
    if (Oversized(BoundsOf(q))) return;
    // Geometry is tinted by its vertices.
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    _vertices.clear();
    _indices.clear();
    AppendQuad(_vertices, _indices, q, c);
    SDL_RenderGeometry(_renderer, t.texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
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
    // Any tint or transparency is refused, since the plain blit below would not apply it.
    if (!_target || !t.surface || color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255) return false;
    // What the renderer has queued lands first.
    SDL_RenderFlush(_renderer);
    // The blit goes around the renderer, so the surface needs the clip set on it directly to keep
    // the picture off the bars.
    SDL_SetClipRect(_target, &_screen);
    SDL_BlitSurface(t.surface, nullptr, _target, &dst);
    return true;
}

void FrameRenderer::Fill(const DrawCommand& cmd) {
    const PixelBounds b = BoundsOf(cmd.quad);
    if (Outside(b, _screen)) return;
    const SDL_Color c = ToColor(cmd.color);
    if (c.a == 0) return;
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Mirrored fills need no special case: the bounds put the corners in order, and a plain colour
    // has no direction.
    if (AxisAligned(cmd.quad)) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        // Only the part on the screen, so that any size stays within the renderer's integer rectangles.
        const float x0 = std::max(b.minX, static_cast<float>(_screen.x));
        const float y0 = std::max(b.minY, static_cast<float>(_screen.y));
        const float x1 = std::min(b.maxX, static_cast<float>(_screen.x + _screen.w));
        const float y1 = std::min(b.maxY, static_cast<float>(_screen.y + _screen.h));
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        if (r.w > 0 && r.h > 0) SDL_RenderFillRectF(_renderer, &r);
        return;
    }
    if (Oversized(b)) return;
    _vertices.clear();
    _indices.clear();
    AppendQuad(_vertices, _indices, cmd.quad, c);
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

void FrameRenderer::Label(const DrawCommand& cmd) {
    const PixelBounds b = BoundsOf(cmd.quad);
    // The font size is checked before it is rounded, because lround has no usable answer for NaN
    // or infinity.
    if (!std::isfinite(cmd.fontPixels) || Outside(b, _screen)) return;
    const int pixels = static_cast<int>(std::lround(cmd.fontPixels));
    if (pixels < 1) return;
    float scale = 1;
    const SDL_Color c = ToColor(cmd.color);
    const CachedTexture t = _cache.Label(cmd.text, cmd.bold, cmd.alignment, pixels, c, scale);
    if (!t.texture) return;
    SDL_SetTextureAlphaMod(t.texture, c.a);
    const float w = static_cast<float>(t.width) * scale;
    const float h = static_cast<float>(t.height) * scale;
    // In a box from x 100 to 300, a label 80 wide starts at 100 for left, 220 for right and (400 -
    // 80) / 2 = 160 for centre. A centred label wider than its box sticks out equally on both
    // sides.
    const float x = cmd.alignment == eTextAlign::Left    ? b.minX
                    : cmd.alignment == eTextAlign::Right ? b.maxX - w
                                                         : (b.minX + b.maxX - w) * 0.5f;
    const float y = (b.minY + b.maxY - h) * 0.5f;
    if (scale == 1.0f) {
        const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t.width, t.height};
        // The colour was already handed to the cache, so white is passed as no further tint; an
        // alpha below 255 still makes Blit decline.
        if (!Blit(t, dst, SDL_Color{255, 255, 255, c.a})) SDL_RenderCopy(_renderer, t.texture, nullptr, &dst);
    } else {
        const SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(_renderer, t.texture, nullptr, &dst);
    }
}

void FrameRenderer::Particles(const DrawCommand& cmd) {
    // A software renderer maps pictures onto quads many times slower than it fills them; a rounded tile as
    // small as a particle is drawn there as a plain piece of its colour (its corners are a pixel or two).
    const bool plain = !cmd.hasSprite || (_software && cmd.sprite.kind == eSpriteKind::RoundedRect);
    // A plain piece has no texture to bring in the sprite's colour, so that colour is multiplied
    // into its vertices; otherwise the factor is 1.
    const glm::vec4 tint = cmd.hasSprite && plain ? cmd.sprite.color : glm::vec4(1.0f);
    _vertices.clear();
    _indices.clear();
    float largest = 0;
    bool opaque = true;
    for (const ParticleQuad& p : cmd.particles) {
        if (Outside(BoundsOf(p.quad), _screen) || Oversized(BoundsOf(p.quad))) continue;
        const SDL_Color c = ToColor(p.color * tint);
        // The batch is one draw call with one blend mode, so a single see-through piece turns
        // blending on for all of them.
        opaque = opaque && c.a == 255;
        AppendQuad(_vertices, _indices, p.quad, c);
        largest = std::max(largest, glm::length(p.quad[1] - p.quad[0]));
    }
    if (_indices.empty()) return;
    SDL_Texture* texture = nullptr;
    if (!plain) {
        // One square texture serves the whole batch, sized for the widest particle that is drawn,
        // so narrower ones scale it down rather than wide ones stretching it up.
        const int side = std::max(1, static_cast<int>(std::lround(largest)));
        const CachedTexture t = _cache.Picture(cmd.sprite, side, side);
        if (!t.texture) return;
        texture = t.texture;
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
