/*
 * Draws a world into a memory surface through SDL's software renderer. Draw builds the frame's
 * command list, returns early if it matches the one on show, and otherwise lets the frame renderer
 * draw it over the previous list. SavePng and Pixels read the same surface, so they give the last
 * frame drawn.
 */
#include "engine/sdl/OffscreenRenderer.h"

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/sdl/BackendError.h"
#include "engine/sdl/FrameRenderer.h"
#include "engine/sdl/FrameSkip.h"

namespace engine::sdl {

// Members are destroyed in reverse order: the frame renderer and the cached textures go before the
// renderer, and the renderer before the surface it draws into. Keep this order.
struct OffscreenRenderer::Impl {
    SurfaceHandle surface;
    RendererHandle renderer;
    std::unique_ptr<TextureCache> cache;
    std::unique_ptr<FrameRenderer> frame;
    FrameSkip lists;
    double drawnShare = 0;
    Log* log = nullptr;

    void Report(const std::string& line) const { ReportTo(log, line); }
};

OffscreenRenderer::OffscreenRenderer(int width, int height, const FontPaths& fonts) : _impl(std::make_unique<Impl>()) {
    _impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!_impl->surface)
        throw BackendError(
            fmt::format("the {} x {} offscreen surface cannot be made: {}", width, height, SDL_GetError()));
    _impl->renderer.reset(SDL_CreateSoftwareRenderer(_impl->surface.get()));
    if (!_impl->renderer) throw BackendError(std::string("the software renderer cannot start: ") + SDL_GetError());
    // The callback keeps a raw pointer to the heap-held Impl and reads `log` at each report, so a
    // log attached later still takes effect.
    _impl->cache = std::make_unique<TextureCache>(
        _impl->renderer.get(), fonts, [impl = _impl.get()](const std::string& line) { impl->Report(line); }, true);
    _impl->frame = std::make_unique<FrameRenderer>(_impl->renderer.get(), *_impl->cache, _impl->surface.get());
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::AttachLog(Log* log) { _impl->log = log; }

int OffscreenRenderer::Width() const { return _impl->surface->w; }
int OffscreenRenderer::Height() const { return _impl->surface->h; }

bool OffscreenRenderer::Draw(const World& world, bool exact) {
    const Letterbox box = Letterbox::Fit(world.ScreenWidth(), world.ScreenHeight(), Width(), Height());
    const DrawList* list = _impl->lists.Next(world, box);
    if (!list) return false;
    // Shown() must be read before Drawn() below, which swaps the two lists.
    const bool whole = _impl->frame->Render(*list, _impl->lists.Shown(), exact);
    const SDL_Rect& screen = _impl->frame->Damage().Bounds();
    // With a 1080 x 1920 screen, a damaged area of 207360 pixels gives 0.1; the max keeps an empty
    // screen from dividing by zero.
    _impl->drawnShare = whole ? 1.0
                              : static_cast<double>(_impl->frame->Damage().Area()) /
                                    std::max(1.0, static_cast<double>(screen.w) * static_cast<double>(screen.h));
    SDL_RenderPresent(_impl->renderer.get());
    _impl->lists.Drawn(_impl->cache->DrewStandIns());
    return true;
}

void OffscreenRenderer::SavePng(const std::filesystem::path& path) const {
    if (IMG_SavePNG(_impl->surface.get(), path.c_str()) != 0)
        throw BackendError(fmt::format("the screenshot '{}' cannot be written: {}", path.string(), IMG_GetError()));
}

PixelImage OffscreenRenderer::Pixels() const { return ToPixelImage(_impl->surface.get()); }

// A skipped frame leaves this value as it was; it is 0 before the first draw.
double OffscreenRenderer::LastDrawnShare() const { return _impl->drawnShare; }

void OffscreenRenderer::SetPartialRedraw(bool on) { _impl->frame->SetPartialRedraw(on); }

size_t OffscreenRenderer::CachedTextureCount() const { return _impl->cache->TextureCount(); }

}  // namespace engine::sdl
