/*
 * Opens a window on the best place a display offers, picks a hardware or software renderer for it,
 * and draws the world into it frame by frame. Construction runs in a fixed order: video driver,
 * place, window, renderer, then the texture cache and the frame renderer built on that renderer.
 * For each frame the list source decides whether there is anything new to draw; the result is
 * either presented by the card or copied from the window's surface, whole or by changed
 * rectangles. The anonymous helpers only inform the construction, while drawing and pointer
 * mapping both derive the letterbox from the renderer's output size.
 */
#include "engine/sdl/WindowScreen.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/sdl/BackendError.h"
#include "engine/sdl/FrameRenderer.h"
#include "engine/sdl/FrameSkip.h"

namespace engine::sdl {

// Member order matters: destruction runs upwards, so the frame renderer goes before the cache it
// refers to, the cache's textures before their renderer, then the window, and the video subsystem
// last.
struct WindowScreen::Impl {
    std::unique_ptr<SubsystemSession> video;
    WindowHandle window;
    RendererHandle renderer;
    std::unique_ptr<TextureCache> cache;
    std::unique_ptr<FrameRenderer> frame;
    FrameSkip lists;
    Log* log = nullptr;

    // Reads `log` at the time of the call, so a log attached after construction also receives the
    // cache's warnings.
    void Report(const std::string& line) const { ReportTo(log, line); }
    bool vsync = false;
    bool gpu = false;
    // The window's surface the software renderer draws on, as last seen (a resize replaces it).
    SDL_Surface* surface = nullptr;
};

namespace {

// SDL falls back to drivers that show nothing when no display answers; those count as no display unless
// SDL_VIDEODRIVER asked for them by name.
bool IsSet(const char* name) {
    // A variable set to an empty string counts as not set.
    const char* v = std::getenv(name);
    return v && *v;
}

bool IsInvisibleDriver(const char* driver) {
    if (IsSet("SDL_VIDEODRIVER")) return false;
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Room left above the window for the title bar that the window manager adds.
constexpr int kTitleBarAllowance = 40;
constexpr int kFallbackWidth = 540;
constexpr int kFallbackHeight = 960;

// A single shared pixel is enough here, and a display whose bounds cannot be read is skipped.
bool OnSomeDisplay(const WindowPlace& place) {
    const SDL_Rect window{place.x, place.y, place.width, place.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_HasIntersection(&window, &bounds)) return true;
    }
    return false;
}

bool FitsSomeDisplay(const WindowPlace& place) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{}, usable{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_GetDisplayUsableBounds(i, &usable) == 0 &&
            StillFits(place, {bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}))
            return true;
    }
    return false;
}

// A given place wins if its size is positive and it passes the check for its kind: a remembered
// one must fit entirely, a requested one need only be partly visible. Otherwise the window is
// fitted to display 0.
WindowPlace FirstPlace(const WindowOpening& opening) {
    if (opening.place && opening.place->width > 0 && opening.place->height > 0 &&
        (opening.remembered ? FitsSomeDisplay(*opening.place) : OnSomeDisplay(*opening.place)))
        return *opening.place;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFallbackWidth, kFallbackHeight};
    return FitPortrait({usable.x, usable.y, usable.w, usable.h}, 1080, 1920);
}

void SetIcon(SDL_Window* window, const std::filesystem::path& icon, Log* log) {
    if (icon.empty()) return;
    SurfaceHandle picture(IMG_Load(icon.c_str()));
    if (!picture) {
        ReportTo(log, fmt::format("[Window] the icon '{}' cannot be read: {}", icon.string(), IMG_GetError()));
        return;
    }
    // SDL makes its own copy of the icon, so the surface may be freed on return.
    SDL_SetWindowIcon(window, picture.get());
}

// True when the renderer draws on graphics hardware: an accelerated renderer whose GL, if it has one, does not
// rasterize on the processor itself.
bool OnHardware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) return false;
    // Six characters are compared so that "opengles" and "opengles2" match as well; other
    // accelerated backends are taken as hardware without a further look.
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return true;
    // The GL renderer leaves its context current; its renderer string names the driver.
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // A driver that gives no name is treated as software.
    if (!name) return false;
    std::string lower(reinterpret_cast<const char*>(name));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "gdi generic"})
        if (lower.find(software) != std::string::npos) return false;
    return true;
}

}  // namespace

// With bounds 1920x1080 at the origin and a usable area of 1920x1040, a 562x1000 window at y 50
// ends at 1050 and fits; at y 100 it ends at 1100 and does not.
bool StillFits(const WindowPlace& place, const WindowPlace& bounds, const WindowPlace& usable) {
    return place.width > 0 && place.height > 0 && place.width <= usable.width && place.height <= usable.height &&
           place.x >= bounds.x && place.y >= bounds.y && place.x + place.width <= bounds.x + bounds.width &&
           place.y + place.height <= bounds.y + bounds.height;
}

// For a usable area of 1920x1040 at the origin and a 1080x1920 reference, 1000 rows remain below
// the title bar, the width is 1000 * 1080 / 1920 = 562, and the window opens at (679, 40).
WindowPlace FitPortrait(const WindowPlace& usable, int referenceWidth, int referenceHeight) {
    const int roomHeight = std::max(usable.height - kTitleBarAllowance, 1);
    int height = roomHeight;
    int width = height * referenceWidth / referenceHeight;
    // Too narrow for the full height, so the width decides: 500 usable columns give a height of
    // 888, and the 112 rows left over are split above and below.
    if (width > usable.width) {
        width = usable.width;
        height = width * referenceHeight / referenceWidth;
    }
    return {usable.x + (usable.width - width) / 2, usable.y + kTitleBarAllowance + (roomHeight - height) / 2, width,
            height};
}

WindowScreen::WindowScreen(const WindowOpening& opening, const std::string& title, const FontPaths& fonts,
                           eRendererChoice choice)
    : _impl(std::make_unique<Impl>()) {
    // With neither an X nor a Wayland display named only the console can still show a window; asking for it
    // directly keeps the other probes from printing complaints of their own. A browser page has its canvas.
#ifdef __EMSCRIPTEN__
    const bool consoleOnly = false;
#else
    const bool consoleOnly = !IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
#endif
    // The hint must be set before the video subsystem starts, as that is when SDL chooses its
    // driver.
    if (consoleOnly) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    try {
        _impl->video = std::make_unique<SubsystemSession>(SDL_INIT_VIDEO, "video");
    } catch (const BackendError&) {
        throw NoDisplayError(consoleOnly ? std::string("no display was found (DISPLAY and WAYLAND_DISPLAY are not set)")
                                         : fmt::format("no display was found ({})", SDL_GetError()));
    }
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) throw NoDisplayError("no display was found");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const WindowPlace place = FirstPlace(opening);
    _impl->window.reset(SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_impl->window) throw NoDisplayError(fmt::format("no window could be opened ({})", SDL_GetError()));
    SetIcon(_impl->window.get(), opening.icon, nullptr);
    if (choice != eRendererChoice::Software) {
        _impl->renderer.reset(
            SDL_CreateRenderer(_impl->window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        // Only Auto turns down a GL that rasterizes on the processor; Gpu keeps whatever
        // accelerated renderer started. The refused renderer is destroyed first because a window
        // can have only one.
        if (_impl->renderer && choice == eRendererChoice::Auto && !OnHardware(_impl->renderer.get()))
            _impl->renderer.reset();
    }
    // Settled before the software fallback below fills the same handle; afterwards a non-null
    // renderer would no longer tell the two apart.
    _impl->gpu = _impl->renderer != nullptr;
    if (!_impl->renderer) _impl->renderer.reset(SDL_CreateRenderer(_impl->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!_impl->renderer) throw BackendError(std::string("no renderer works on this display: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_impl->renderer.get(), &info);
    _impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The callback holds the plain Impl pointer, which stays valid because the Impl owns the cache
    // and never moves. Run-length encoded surfaces are kept only for software drawing.
    _impl->cache = std::make_unique<TextureCache>(
        _impl->renderer.get(), fonts, [impl = _impl.get()](const std::string& line) { impl->Report(line); },
        !_impl->gpu);
    _impl->frame = std::make_unique<FrameRenderer>(_impl->renderer.get(), *_impl->cache);
}

WindowScreen::~WindowScreen() = default;

void WindowScreen::AttachLog(Log* log) { _impl->log = log; }

PointerMapping WindowScreen::Mapping(const World& world) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(_impl->window.get(), &ww, &wh);
    SDL_GetRendererOutputSize(_impl->renderer.get(), &ow, &oh);
    PointerMapping m;
    m.windowSize = {static_cast<float>(ww), static_cast<float>(wh)};
    m.outputSize = {static_cast<float>(ow), static_cast<float>(oh)};
    // An output size of zero is raised to 1 so that the letterbox is never fitted to an empty
    // area.
    m.letterbox = Letterbox::Fit(world.ScreenWidth(), world.ScreenHeight(), std::max(ow, 1), std::max(oh, 1));
    return m;
}

bool WindowScreen::Draw(const World& world) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_impl->renderer.get(), &ow, &oh);
    if (ow <= 0 || oh <= 0) return false;
    const Letterbox box = Letterbox::Fit(world.ScreenWidth(), world.ScreenHeight(), ow, oh);
    const DrawList* list = _impl->lists.Next(world, box);
    if (!list) return false;
    if (_impl->gpu) {
        // A presented back buffer keeps nothing to draw over: every frame on the card is drawn whole.
        _impl->frame->Render(*list, nullptr, false);
        SDL_RenderPresent(_impl->renderer.get());
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(_impl->window.get());
        if (!surface) return false;
        // A replaced surface does not hold the last picture, so the renderer is pointed at the new
        // one and the shown frame is forgotten before `Shown()` is asked for below.
        if (surface != _impl->surface) {
            _impl->surface = surface;
            _impl->frame->SetTarget(surface);
            _impl->lists.Invalidate();
        }
        const bool whole = _impl->frame->Render(*list, _impl->lists.Shown(), false);
        // SDL batches drawing commands; without the flush, some might not have reached the surface
        // when it is copied to the window.
        SDL_RenderFlush(_impl->renderer.get());
        const auto& rects = _impl->frame->Damage().Rects();
        if (whole)
            SDL_UpdateWindowSurface(_impl->window.get());
        else
            SDL_UpdateWindowSurfaceRects(_impl->window.get(), rects.data(), static_cast<int>(rects.size()));
    }
    _impl->lists.Drawn(_impl->cache->DrewStandIns());
    return true;
}

void WindowScreen::Resize(int width, int height) { SDL_SetWindowSize(_impl->window.get(), width, height); }

void WindowScreen::Invalidate() { _impl->lists.Invalidate(); }

bool WindowScreen::WaitsForRefresh() const { return _impl->vsync; }

std::optional<WindowPlace> WindowScreen::Place() const {
    const Uint32 flags = SDL_GetWindowFlags(_impl->window.get());
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return std::nullopt;
    WindowPlace place;
    SDL_GetWindowPosition(_impl->window.get(), &place.x, &place.y);
    SDL_GetWindowSize(_impl->window.get(), &place.width, &place.height);
    return place;
}

bool WindowScreen::OnGpu() const { return _impl->gpu; }

}  // namespace engine::sdl
