#pragma once
// Textures of sprites and text labels, made at the pixel size they are drawn at (the software renderer
// copies unscaled pictures several times faster than it scales them) and kept while they are in use.
// A size seen for the first time while an older size exists (a picture growing in a tween) draws the older
// texture scaled; a size asked for on two frames running gets its own texture. Backend-internal.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SpriteLook.h"

namespace engine::sdl {

struct CachedTexture {
    // Null while a cache that keeps surfaces has not needed one yet (TextureCache::TextureOf makes it).
    SDL_Texture* texture = nullptr;
    // The picture as a run-length encoded surface, when the cache keeps them (see TextureCache).
    SDL_Surface* surface = nullptr;
    // The texture's own size.
    int width = 0;
    int height = 0;
    bool opaque = false;
};

class TextureCache {
public:
    using Warn = std::function<void(const std::string&)>;

    // Opens the fonts; raises BackendError naming a font that cannot be opened. With `surfaces` every picture
    // is kept as a run-length encoded surface: the software renderer blends a picture several times slower than
    // such a surface is blitted, skipping its clear runs and copying its opaque ones. Such a picture gets a
    // texture too only when it is drawn some other way (scaled, faded, on a quad), so most are stored once.
    TextureCache(SDL_Renderer* renderer, const FontPaths& fonts, Warn warn, bool surfaces = false);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `exact`: every picture of this frame gets a texture of its own size (frames that are saved).
    void BeginFrame(bool exact);
    // Lets go of textures that have not been drawn for a while.
    void EndFrame();

    // The sprite at width x height tinted by `tint` (its colour is part of the picture, as the software
    // renderer tints pictures several times slower than it copies them), or the nearest texture of it while
    // that size is new; nothing when it cannot be drawn.
    CachedTexture Picture(const SpriteLook& sprite, int width, int height, SDL_Color tint = {255, 255, 255, 255});
    // The texture of a picture or label this frame answered, made now from its surface if it has none yet.
    SDL_Texture* TextureOf(const CachedTexture& picture);
    // A label in `color` (its alpha is left to the draw) whose glyphs are `pixels` high; `scale` says how much
    // to stretch the texture when it was made for another size. The colour is part of the picture because the
    // software renderer tints pictures several times slower than it copies them.
    CachedTexture Label(const std::string& text, bool bold, eTextAlign alignment, int pixels, SDL_Color color,
                        float& scale);

    size_t TextureCount() const;
    // True when this frame drew a picture or label with a texture made for another size: the same frame drawn
    // again looks different once its own size has been made.
    bool DrewStandIns() const { return _drewStandIns; }
    // Stand-ins handed out so far: a lookup that raised it answered with one.
    int StandInCount() const { return _standIns; }

private:
    struct Sized {
        // What the texture was made for: the picture's size, or a label's glyph height (and 0).
        glm::ivec2 key;
        TextureHandle texture;
        SurfaceHandle surface;
        int width;
        int height;
        bool opaque;
        int64_t lastUsed;
    };
    struct Entry {
        std::vector<Sized> sizes;
        // Sizes asked for without a texture yet, with the frame they were last asked for.
        std::vector<std::pair<glm::ivec2, int64_t>> pending;
        int64_t lastUsed = 0;
        bool failed = false;
    };
    // The texture made for `key`, made now by `make` (giving a PixelImage) when the size is settled, else the
    // one made for the nearest key.
    template <class Make>
    Sized* Find(Entry& entry, glm::ivec2 key, Make&& make);
    // The cache key of a picture or label, written into `_key` (whose storage is kept between lookups).
    const std::string& PictureKey(const SpriteLook& sprite, SDL_Color tint);
    const std::string& LabelKey(const std::string& text, bool bold, eTextAlign alignment, SDL_Color color);
    TextureHandle Upload(const PixelImage& image);
    // Takes the picture's memory off the budget, and its texture made later, if any.
    void Release(const Sized& s);
    SurfaceHandle EncodedSurface(const PixelImage& image, bool opaque);
    const PixelImage* EmojiMaster(const std::string& glyph);
    PixelImage RenderLabel(const std::string& text, bool bold, eTextAlign alignment, int pixels, SDL_Color color);

    SDL_Renderer* _renderer;
    Warn _warn;
    bool _surfaces;
    TtfSession _ttf;
    FontHandle _text;
    FontHandle _bold;
    FontHandle _emoji;
    int64_t _frame = 0;
    bool _exact = false;
    bool _drewStandIns = false;
    int _standIns = 0;
    std::string _key;
    std::unordered_map<std::string, Entry> _pictures;
    std::unordered_map<std::string, Entry> _labels;
    std::unordered_map<std::string, PixelImage> _emojiMasters;
    // The textures made later for surfaces, by the surface they were made from.
    std::unordered_map<SDL_Surface*, TextureHandle> _surfaceTextures;
    size_t _bytes = 0;
};

}  // namespace engine::sdl
