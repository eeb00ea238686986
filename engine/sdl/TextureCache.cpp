/*
 * Turns sprite looks and label texts into pictures ready to draw, and keeps them between frames.
 * Picture and Label build a key for the look, and Find then looks among that entry's sizes for the
 * one wanted, makes it, or lends the nearest size for a while. BeginFrame advances the frame
 * number that all ages are measured against, so it comes before a frame's lookups; EndFrame drops
 * what has gone undrawn and trims memory to the budget. Results carry plain pointers that the
 * cache still owns, so they must not be kept past an EndFrame that may release them.
 */
#include "engine/sdl/TextureCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/BackendError.h"
#include "engine/sdl/Raster.h"

namespace engine::sdl {

namespace {

// Frames a texture may go undrawn before it is released (three seconds at 60 frames a second).
constexpr int64_t kKeepFrames = 180;
// Texture memory kept at most; the least recently drawn go first beyond it.
constexpr size_t kBudgetBytes = 192u << 20;
// The longest side a picture's texture is made with.
constexpr int kLargestSide = 8192;
// A picture's key starts with its tint, as six hex digits.
constexpr size_t kTintChars = 6;

// Appends the low `digits` hex digits of `v`: keys are made for every picture of every frame, so without a
// formatter.
void AppendHex(std::string& out, uint32_t v, int digits) {
    // Goes from the highest digit down: 0xA5 with two digits appends 'a', then '5'.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += "0123456789abcdef"[(v >> shift) & 0xFu];
}

// Multiplies the picture's colour channels by the tint's.
void Tint(PixelImage& image, SDL_Color tint) {
    for (uint32_t& p : image.pixels) {
        // Adding 127 rounds to the nearest value: 200 tinted by 128 is 25727 / 255 = 100. The
        // result cannot exceed 255, so it never spills into the neighbouring channel.
        const auto by = [&](int shift, Uint8 t) { return (((p >> shift) & 0xFFu) * t + 127u) / 255u << shift; };
        p = (p & 0xFF000000u) | by(16, tint.r) | by(8, tint.g) | by(0, tint.b);
    }
}

FontHandle OpenFont(const std::filesystem::path& path, int size, const char* what) {
    FontHandle font(TTF_OpenFont(path.c_str(), size));
    if (!font)
        throw BackendError(fmt::format("the {} font '{}' cannot be opened: {}", what, path.string(), TTF_GetError()));
    return font;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const FontPaths& fonts, Warn warn, bool surfaces)
    : _renderer(renderer), _warn(std::move(warn)), _surfaces(surfaces) {
    _text = OpenFont(fonts.text, 48, "text");
    // The bold font is optional; without it RenderLabel uses the text font with SDL_ttf's bold
    // style.
    if (!fonts.boldText.empty()) _bold = OpenFont(fonts.boldText, 48, "bold text");
    // A bitmap font: the size picks the first (and only) strike.
    _emoji = OpenFont(fonts.emoji, 0, "emoji");
}

void TextureCache::BeginFrame(bool exact) {
    ++_frame;
    _exact = exact;
    _drewStandIns = false;
}

// Builds the key in the shared _key buffer, so the reference holds only until the next key is
// made. Size is left out because each entry holds its own list of sizes. The 'E' or 'S' after the
// tint keeps emoji and shapes apart, and an emoji's key omits the sprite's colours, which its
// pixels do not use.
const std::string& TextureCache::PictureKey(const SpriteLook& s, SDL_Color tint) {
    _key.clear();
    AppendHex(_key, tint.r, 2);
    AppendHex(_key, tint.g, 2);
    AppendHex(_key, tint.b, 2);
    if (s.kind == eSpriteKind::Emoji) {
        _key += 'E';
        _key += s.glyph;
    } else {
        _key += 'S';
        AppendHex(_key, static_cast<uint32_t>(s.kind), 2);
        _key += ':';
        AppendHex(_key, PixelImage::Pack(s.color), 8);
        _key += ':';
        AppendHex(_key, PixelImage::Pack(s.color2), 8);
        _key += ':';
        // Radii a thousandth apart draw the same.
        AppendHex(_key, static_cast<uint32_t>(std::lround(std::clamp(s.cornerRadius, -1.0f, 1.0f) * 1000.0f)), 8);
    }
    return _key;
}

// The text comes last, after fields of fixed length, so no text can be mistaken for another
// label's settings. The colour's alpha is left out because RenderLabel draws every label fully
// opaque.
const std::string& TextureCache::LabelKey(const std::string& text, bool bold, eTextAlign alignment, SDL_Color color) {
    _key.clear();
    _key += bold ? 'B' : 'R';
    AppendHex(_key, static_cast<uint32_t>(alignment), 2);
    AppendHex(_key, color.r, 2);
    AppendHex(_key, color.g, 2);
    AppendHex(_key, color.b, 2);
    _key += '|';
    _key += text;
    return _key;
}

void TextureCache::EndFrame() {
    const auto release = [&](std::unordered_map<std::string, Entry>& entries) {
        for (auto it = entries.begin(); it != entries.end();) {
            auto& sizes = it->second.sizes;
            std::erase_if(sizes, [&](const Sized& s) {
                // In frame 200 a size last drawn in frame 20 stays and one from frame 19 goes.
                if (s.lastUsed >= _frame - kKeepFrames) return false;
                Release(s);
                return true;
            });
            // Find only acts on a request made in the frame just before, so older ones are
            // useless.
            std::erase_if(it->second.pending, [&](const auto& p) { return p.second < _frame - 1; });
            // A failed entry has no sizes but stays while it is still being asked for, so the
            // drawing is not retried, nor its warning repeated, every frame.
            if (sizes.empty() && it->second.lastUsed < _frame - kKeepFrames)
                it = entries.erase(it);
            else
                ++it;
        }
    };
    const size_t pictures = _pictures.size();
    release(_pictures);
    release(_labels);
    // An emoji's master goes once no picture of it in any tint is left.
    if (_pictures.size() != pictures)
        std::erase_if(_emojiMasters, [&](const auto& m) {
            return std::none_of(_pictures.begin(), _pictures.end(), [&](const auto& p) {
                const std::string& key = p.first;
                // Matches a picture key of the form tint, 'E', glyph. Comparing the length as well
                // keeps a glyph from matching a longer one that starts with it.
                return key.size() == kTintChars + 1 + m.first.size() && key[kTintChars] == 'E' &&
                       key.compare(kTintChars + 1, std::string::npos, m.first) == 0;
            });
        });
    // Pictures drawn in this frame are never chosen, so the cache may stay over budget when they
    // alone exceed it; the break then ends the loop.
    while (_bytes > kBudgetBytes) {
        Sized* oldest = nullptr;
        Entry* owner = nullptr;
        for (auto* entries : {&_pictures, &_labels})
            for (auto& [key, entry] : *entries)
                for (auto& s : entry.sizes)
                    if (s.lastUsed < _frame && (!oldest || s.lastUsed < oldest->lastUsed)) {
                        oldest = &s;
                        owner = &entry;
                    }
        if (!oldest) break;
        Release(*oldest);
        std::erase_if(owner->sizes, [&](const Sized& s) { return &s == oldest; });
    }
}

// Only settles the byte count and drops the texture made from the surface; the caller removes the
// Sized itself. That texture must go before the surface is freed, since it is filed under the
// surface's address, which a later surface could be given.
void TextureCache::Release(const Sized& s) {
    const size_t pixels = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    _bytes -= pixels * 4;
    if (auto it = _surfaceTextures.find(s.surface.get()); s.surface && it != _surfaceTextures.end()) {
        _bytes -= pixels * 4;
        _surfaceTextures.erase(it);
    }
}

// Gives a texture for a picture that may be held as a surface, making it on first request and
// keeping it until Release. Surface and texture then both count towards the budget. Null when the
// picture is empty or the texture cannot be made.
SDL_Texture* TextureCache::TextureOf(const CachedTexture& picture) {
    if (picture.texture || !picture.surface) return picture.texture;
    auto it = _surfaceTextures.find(picture.surface);
    if (it == _surfaceTextures.end()) {
        TextureHandle texture(SDL_CreateTextureFromSurface(_renderer, picture.surface));
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        _bytes += static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
        it = _surfaceTextures.emplace(picture.surface, std::move(texture)).first;
    }
    return it->second.get();
}

// Counts cached sizes, whether held as textures or surfaces; the extra textures made by TextureOf
// are not included.
size_t TextureCache::TextureCount() const {
    size_t n = 0;
    for (const auto* entries : {&_pictures, &_labels})
        for (const auto& [key, entry] : *entries) n += entry.sizes.size();
    return n;
}

TextureHandle TextureCache::Upload(const PixelImage& image) {
    TextureHandle texture(
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height));
    if (!texture) return texture;
    SDL_UpdateTexture(texture.get(), nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

SurfaceHandle TextureCache::EncodedSurface(const PixelImage& image, bool opaque) {
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return surface;
    // Copied row by row because the surface's pitch may be wider than the image's tightly packed
    // rows.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width), image.width,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch));
    SDL_SetSurfaceBlendMode(surface.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Run-length encoding lets blits skip transparent stretches. It is requested after the copy,
    // because the pixels of an encoded surface may only be touched under a lock.
    if (!opaque) SDL_SetSurfaceRLE(surface.get(), 1);
    return surface;
}

template <class Make>
TextureCache::Sized* TextureCache::Find(Entry& entry, glm::ivec2 key, Make&& make) {
    entry.lastUsed = _frame;
    for (auto& s : entry.sizes)
        if (s.key == key) {
            s.lastUsed = _frame;
            return &s;
        }
    // One failure blocks new sizes for the whole entry until EndFrame erases it; sizes already
    // made are still found above.
    if (entry.failed) return nullptr;
    auto pending =
        std::find_if(entry.pending.begin(), entry.pending.end(), [&](const auto& p) { return p.first == key; });
    // A new size is made only once it is asked for in two frames running, so a growing sprite does
    // not cost a picture per frame. With 100 cached, asking for 101 in frame 10 and 102 in frame
    // 11 draws the 100 stretched; 102 again in frame 12 is made. An exact frame, or an entry with
    // no size to lend, does not wait.
    const bool settled =
        _exact || entry.sizes.empty() || (pending != entry.pending.end() && pending->second == _frame - 1);
    if (!settled) {
        if (pending == entry.pending.end())
            entry.pending.emplace_back(key, _frame);
        else
            pending->second = _frame;
        Sized* nearest = nullptr;
        int best = 0;
        for (auto& s : entry.sizes) {
            // Distance is the sum of both differences: for 100 x 50, a cached 90 x 50 (10) beats
            // 120 x 60 (30).
            const int d = std::abs(s.key.x - key.x) + std::abs(s.key.y - key.y);
            if (!nearest || d < best) {
                nearest = &s;
                best = d;
            }
        }
        nearest->lastUsed = _frame;
        _drewStandIns = true;
        ++_standIns;
        return nearest;
    }
    if (pending != entry.pending.end()) entry.pending.erase(pending);
    const PixelImage image = make();
    const bool opaque = image.Opaque();
    // One copy of each picture: the surface where the cache keeps them, a texture otherwise.
    TextureHandle texture = image.Empty() || _surfaces ? nullptr : Upload(image);
    SurfaceHandle surface = !image.Empty() && _surfaces ? EncodedSurface(image, opaque) : nullptr;
    if (!texture && !surface) {
        entry.failed = true;
        return nullptr;
    }
    _bytes += static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    entry.sizes.push_back({key, std::move(texture), std::move(surface), image.width, image.height, opaque, _frame});
    return &entry.sizes.back();
}

// Renders a glyph once, padded to a square, and every size and tint is resampled from that master.
// A failure is not stored here; the failed flag in Find is what stops repeated attempts.
const PixelImage* TextureCache::EmojiMaster(const std::string& glyph) {
    if (auto it = _emojiMasters.find(glyph); it != _emojiMasters.end()) return &it->second;
    SurfaceHandle surface(TTF_RenderUTF8_Blended(_emoji.get(), glyph.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        _warn(fmt::format("[Render] the emoji '{}' cannot be drawn: {}", glyph, TTF_GetError()));
        return nullptr;
    }
    return &_emojiMasters.emplace(glyph, PadToSquare(ToPixelImage(surface.get()))).first->second;
}

CachedTexture TextureCache::Picture(const SpriteLook& sprite, int width, int height, SDL_Color tint) {
    if (width <= 0 || height <= 0) return {};
    // A picture blown up past any screen is made at a bounded size and drawn stretched.
    if (const int longest = std::max(width, height); longest > kLargestSide) {
        const double shrink = static_cast<double>(kLargestSide) / longest;
        // The lower bound matters for thin pictures: 20000 x 1 shrinks by 0.4096, and its height
        // would become 0.
        width = std::max(1, static_cast<int>(width * shrink));
        height = std::max(1, static_cast<int>(height * shrink));
    }
    // Leaves before an entry exists, so an emoji without a glyph neither warns nor takes up space.
    if (sprite.kind == eSpriteKind::Emoji && sprite.glyph.empty()) return {};
    Entry& entry = _pictures[PictureKey(sprite, tint)];
    Sized* s = Find(entry, {width, height}, [&]() -> PixelImage {
        const glm::vec3 by(static_cast<float>(tint.r) / 255.0f, static_cast<float>(tint.g) / 255.0f,
                           static_cast<float>(tint.b) / 255.0f);
        if (sprite.kind != eSpriteKind::Emoji) {
            Sprite shape = sprite.ToSprite();
            // A shape is tinted through its two colours before rasterizing, with alpha untouched;
            // an emoji has its colours in the pixels, so it is tinted after resampling.
            shape.color = glm::vec4(glm::vec3(shape.color) * by, shape.color.a);
            shape.color2 = glm::vec4(glm::vec3(shape.color2) * by, shape.color2.a);
            return RasterizeShape(shape, width, height);
        }
        const PixelImage* master = EmojiMaster(sprite.glyph);
        if (!master) return {};
        PixelImage image = Resample(*master, width, height);
        if (by != glm::vec3(1.0f)) Tint(image, tint);
        return image;
    });
    if (!s) return {};
    return {s->texture.get(), s->surface.get(), s->width, s->height, s->opaque};
}

PixelImage TextureCache::RenderLabel(const std::string& text, bool bold, eTextAlign alignment, int pixels,
                                     SDL_Color color) {
    TTF_Font* font = bold && _bold ? _bold.get() : _text.get();
    // The font objects are shared by all labels and keep their settings, so size, style and
    // alignment are set anew for each one.
    TTF_SetFontSize(font, pixels);
    TTF_SetFontStyle(font, bold && !_bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, alignment == eTextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == eTextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    color.a = 255;
    // A wrap length of 0 breaks lines only at newlines.
    SurfaceHandle surface(text.find('\n') != std::string::npos
                              ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0)
                              : TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (!surface) {
        _warn(fmt::format("[Render] the text '{}' cannot be drawn: {}", text, TTF_GetError()));
        return {};
    }
    return ToPixelImage(surface.get());
}

CachedTexture TextureCache::Label(const std::string& text, bool bold, eTextAlign alignment, int pixels, SDL_Color color,
                                  float& scale) {
    scale = 1.0f;
    pixels = std::clamp(pixels, 1, 1024);
    Entry& entry = _labels[LabelKey(text, bold, alignment, color)];
    // A label's size is its font size alone, so the second half of the key stays 0.
    Sized* s = Find(entry, {pixels, 0}, [&] { return RenderLabel(text, bold, alignment, pixels, color); });
    if (!s) return {};
    scale = static_cast<float>(pixels) / static_cast<float>(s->key.x);
    return {s->texture.get(), s->surface.get(), s->width, s->height, false};
}

}  // namespace engine::sdl
