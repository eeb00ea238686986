#pragma once
// The desktop window: portrait, resizable, the reference screen letterboxed into it and drawn at the display's
// full pixel density. It opens where it was last left, else as the largest portrait window the display's usable
// area (without panels and docks) holds; F11 and Alt+Enter toggle full screen (EventPump).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/World.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/FontLocator.h"

namespace engine::sdl {

// A window's place on the desktop, in window points.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// The largest window of the reference screen's shape that fits `usable` below a title bar, centred in it.
WindowPlace FitPortrait(const WindowPlace& usable, int referenceWidth, int referenceHeight);

// Whether a window left at `place` may open there again on a display of `bounds` whose usable area (without
// panels and docks) is `usable`: all of it on the display and no larger than the usable area. A window kept
// elsewhere (a display gone or smaller since, a full-screen size remembered as a window) opens fitted anew.
bool StillFits(const WindowPlace& place, const WindowPlace& bounds, const WindowPlace& usable);

struct WindowOpening {
    // Where the window opens: where it was left last time, or a place asked for; ignored when no display shows
    // any of it.
    std::optional<WindowPlace> place;
    // The place was remembered from an earlier run: taken only while it still fits a display (StillFits).
    bool remembered = false;
    // The window's icon (a PNG); none when empty or unreadable.
    std::filesystem::path icon;
};

// How a window draws: on the graphics card through SDL's accelerated renderer, or in software on the window's own
// surface, redrawing and showing only what changed. Auto takes the card when its driver is hardware and software
// otherwise (no accelerated renderer, or a GL that is itself software: llvmpipe, softpipe, SwiftShader).
enum class eRendererChoice { Auto, Software, Gpu };

class WindowScreen {
public:
    // Raises NoDisplayError when there is no display to open it on, BackendError for other failures. Gpu falls
    // back to software when no accelerated renderer starts.
    WindowScreen(const WindowOpening& opening, const std::string& title, const FontPaths& fonts,
                 eRendererChoice choice = eRendererChoice::Auto);
    // Where drawing problems (a glyph that cannot be drawn) are reported; standard error until then.
    void AttachLog(Log* log);
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Draws one frame and shows it (waiting for the display's refresh when it offers that), unless it would come
    // out as the frame on show; answers whether it was drawn.
    bool Draw(const World& world);
    // The window's picture was lost or damaged (exposed, resized, the renderer reset): the next frame is drawn.
    void Invalidate();
    // Where window points land on the reference screen, for the window's size now.
    PointerMapping Mapping(const World& world) const;
    // Sets the window's size in window points, as a player dragging its border would; the window system reports
    // the change to the event pump like any resize.
    void Resize(int width, int height);
    bool WaitsForRefresh() const;
    // Where the window stands now; nullopt while it is full screen, minimized or maximized (not a place to
    // open at next time).
    std::optional<WindowPlace> Place() const;
    // True when the window draws on the graphics card.
    bool OnGpu() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
